#version 330 core
// Separable gaussian blur along uDirection (in texels).
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uDirection;
out vec4 fragColor;
void main() {
  const float w0 = 0.227027, w1 = 0.316216, w2 = 0.070270;
  vec3 c = texture(uSource, vUv).rgb * w0;
  c += texture(uSource, vUv + uDirection * 1.384615).rgb * w1;
  c += texture(uSource, vUv - uDirection * 1.384615).rgb * w1;
  c += texture(uSource, vUv + uDirection * 3.230769).rgb * w2;
  c += texture(uSource, vUv - uDirection * 3.230769).rgb * w2;
  fragColor = vec4(c, 1.0);
}
