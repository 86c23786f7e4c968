#version 330 core
// The post-processing profile in one pass. Each switched-on effect is a define, so the pass
// runs only what the profile uses (a software rasteriser pays for both sides of a branch):
//   BLUR, CHROMATIC, BLOOM, GRADING, TONEMAP, VIGNETTE (0 or 1 each)
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform float uBlurRadius;
uniform float uAspect;
uniform float uChromaticIntensity;
uniform float uBloomIntensity;
uniform float uExposure;
uniform float uContrast;
uniform float uSaturation;
uniform vec3 uColorFilter;
uniform float uVignettePower;
out vec4 fragColor;

vec3 SampleScene(vec2 uv) {
#if BLUR
  // A ring of taps plus the centre: cheap and smooth enough for the death blur.
  vec2 r = vec2(uBlurRadius, uBlurRadius * uAspect);
  vec3 c = texture(uScene, uv).rgb;
  const int kTaps = 12;
  for (int i = 0; i < kTaps; ++i) {
    float a = float(i) * 6.2831853 / float(kTaps);
    vec2 o = vec2(cos(a), sin(a));
    c += texture(uScene, uv + o * r).rgb;
    c += texture(uScene, uv + o * r * 0.5).rgb;
  }
  return c / float(2 * kTaps + 1);
#else
  return texture(uScene, uv).rgb;
#endif
}

// Only the highlights are compressed: a filmic toe would sink the dim rooms, lit as they are
// authored, into black. Below the knee the picture is untouched; above it the lamps and the
// torch's hot spot roll off towards white with the same slope at the knee.
vec3 Shoulder(vec3 x) {
  const float k = 0.55;
  vec3 over = max(x - k, 0.0);
  return min(x, vec3(k)) + (1.0 - k) * (1.0 - exp(-over / (1.0 - k)));
}

void main() {
#if CHROMATIC
  vec2 d = (vUv - 0.5) * uChromaticIntensity * 0.02;
  vec3 c = vec3(SampleScene(vUv + d).r, SampleScene(vUv).g, SampleScene(vUv - d).b);
#else
  vec3 c = SampleScene(vUv);
#endif
#if BLOOM
  c += texture(uBloom, vUv).rgb * uBloomIntensity;
#endif
#if GRADING
  c *= exp2(uExposure) * uColorFilter;
  float l = dot(c, vec3(0.2126, 0.7152, 0.0722));
  c = mix(vec3(l), c, uSaturation);
  c = (c - 0.18) * uContrast + 0.18;
  c = max(c, vec3(0.0));
#endif
#if TONEMAP
  c = Shoulder(c);
#endif
#if VIGNETTE
  // Distance from the centre, 1 in the corners; the power is how much the corners lose, so the
  // edges of the room darken but never go black.
  vec2 v2 = (vUv - 0.5) * vec2(uAspect, 1.0);
  float r2 = dot(v2, v2) / (0.25 * uAspect * uAspect + 0.25);
  c *= 1.0 - clamp(uVignettePower, 0.0, 1.0) * 0.6 * smoothstep(0.1, 1.0, r2);
#endif
  fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
