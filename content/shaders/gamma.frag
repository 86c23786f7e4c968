#version 330 core
// The player's brightness on the finished picture: a power curve lifts the dark tones and
// leaves black at black and white at white.
in vec2 vUv;
uniform sampler2D uSource;
uniform float uGamma;
out vec4 fragColor;
void main() {
  vec3 c = clamp(texture(uSource, vUv).rgb, 0.0, 1.0);
  fragColor = vec4(pow(c, vec3(1.0 / uGamma)), 1.0);
}
