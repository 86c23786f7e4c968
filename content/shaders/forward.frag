#version 330 core
// Forward shading: the object's few nearest lights, ambient, baked light map, emission, fog.
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vShadowPos;

uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTexture;
uniform vec2 uTiling;
uniform int uUnlit;

uniform int uLightCount;
uniform vec4 uLightPos[8];    // xyz position, w type (0 point, 1 spot, 2 directional)
uniform vec4 uLightDir[8];    // xyz direction the light shines, w 1 / range
uniform vec4 uLightColor[8];  // rgb colour * intensity
uniform vec2 uLightCone[8];   // cos outer, cos inner

uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform int uFogMode;         // 0 off, 1 linear, 2 exp, 3 exp2
uniform vec3 uFogColor;
uniform vec3 uFogParams;      // density, start, end

uniform int uUseLightmap;
uniform sampler2D uLightmap;
uniform vec4 uLightmapST;

uniform int uShadowIndex;     // light slot that casts shadows, -1 none
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;

out vec4 fragColor;

float ShadowFactor() {
  vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
  float sum = 0.0;
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y)
      sum += texture(uShadowMap, vec3(p.xy + vec2(x, y) * uShadowTexel, p.z - 0.0015));
  return sum / 9.0;
}

void main() {
  vec4 albedo = texture(uTexture, vUv * uTiling) * uColor;
  if (uUnlit != 0) {
    fragColor = albedo;
    return;
  }
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 light = uAmbient;
  for (int i = 0; i < uLightCount; ++i) {
    vec3 l;
    float atten = 1.0;
    if (uLightPos[i].w > 1.5) {
      l = -uLightDir[i].xyz;
    } else {
      vec3 d = uLightPos[i].xyz - vWorldPos;
      float dist = length(d);
      l = d / max(dist, 1e-4);
      float r = dist * uLightDir[i].w;
      // Smooth fall-off that reaches zero at the light's range.
      float edge = clamp(1.0 - r * r * r * r, 0.0, 1.0);
      atten = edge * edge / (1.0 + 25.0 * r * r);
      if (uLightPos[i].w > 0.5) {
        float c = dot(-l, uLightDir[i].xyz);
        atten *= smoothstep(uLightCone[i].x, uLightCone[i].y, c);
      }
    }
    float diffuse = max(dot(n, l), 0.0);
    if (i == uShadowIndex) diffuse *= ShadowFactor();
    light += uLightColor[i].rgb * diffuse * atten;
  }
  if (uUseLightmap != 0) light += texture(uLightmap, vUv * uLightmapST.xy + uLightmapST.zw).rgb;
  vec3 color = albedo.rgb * light + uEmission;
  if (uFogMode != 0) {
    float dist = length(vWorldPos - uCameraPos);
    float f;
    if (uFogMode == 1) f = clamp((uFogParams.z - dist) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0);
    else if (uFogMode == 2) f = exp(-uFogParams.x * dist);
    else f = exp(-(uFogParams.x * dist) * (uFogParams.x * dist));
    color = mix(uFogColor, color, f);
  }
  fragColor = vec4(color, albedo.a);
}
