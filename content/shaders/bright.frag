#version 330 core
// Bloom's bright pass: what glows above the threshold.
in vec2 vUv;
uniform sampler2D uSource;
uniform float uThreshold;
out vec4 fragColor;
void main() {
  vec3 c = texture(uSource, vUv).rgb;
  float b = max(c.r, max(c.g, c.b));
  fragColor = vec4(c * max(b - uThreshold, 0.0) / max(b, 1e-4), 1.0);
}
