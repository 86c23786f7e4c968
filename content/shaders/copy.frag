#version 330 core
// Plain copy (scene to screen when no profile applies).
in vec2 vUv;
uniform sampler2D uSource;
out vec4 fragColor;
void main() { fragColor = vec4(clamp(texture(uSource, vUv).rgb, 0.0, 1.0), 1.0); }
