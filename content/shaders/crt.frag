#version 330 core
// The CRT screen: bent glass, colour bleed, scan lines and rolling static.
in vec2 vUv;
uniform sampler2D uSource;
uniform float uDistortion;
uniform float uScanlines;
uniform float uNoise;
uniform float uBleed;
uniform float uTime;
uniform vec2 uSize;
out vec4 fragColor;

float Hash(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }

void main() {
  vec2 c = vUv * 2.0 - 1.0;
  c *= 1.0 + uDistortion * dot(c, c) * 0.25;
  vec2 uv = c * 0.5 + 0.5;
  if (uv.x < 0.0 || uv.x > 1.0 || uv.y < 0.0 || uv.y > 1.0) {
    fragColor = vec4(0.0, 0.0, 0.0, 1.0);
    return;
  }
  float shift = uBleed * 3.0 / uSize.x;
  // A band of the picture jitters sideways now and then.
  float band = step(0.97, Hash(vec2(floor(uv.y * 40.0), floor(uTime * 12.0))));
  uv.x += band * uNoise * 0.02;
  vec3 col = vec3(texture(uSource, uv + vec2(shift, 0.0)).r, texture(uSource, uv).g,
                  texture(uSource, uv - vec2(shift, 0.0)).b);
  col = clamp(col, 0.0, 1.0);  // the source may be the unclamped scene
  float line = 0.5 + 0.5 * sin(uv.y * uSize.y * 3.14159);
  col *= 1.0 - uScanlines * 0.5 * line;
  float n = Hash(uv * uSize + vec2(uTime * 61.0, uTime * 37.0));
  col = mix(col, vec3(n), uNoise * 0.35);
  float edge = smoothstep(0.0, 0.04, uv.x) * smoothstep(0.0, 0.04, uv.y) * smoothstep(0.0, 0.04, 1.0 - uv.x) *
               smoothstep(0.0, 0.04, 1.0 - uv.y);
  fragColor = vec4(col * edge, 1.0);
}
