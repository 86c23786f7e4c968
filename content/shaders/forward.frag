#version 330 core
// Forward shading: the object's few nearest lights, ambient, baked light map, emission, fog.
// Each combination of the defines below is its own program, so a software rasteriser runs
// only the work a surface needs (it executes both sides of every branch):
//   LIGHTS    lights in the uniform arrays, 0..8 (unrolled)
//   CONES     the first CONES lights are spot lights (the rest skip the cone)
//   SHADOW    slot 0 is the torch and is shadowed by uShadowMap
//   FOG       0 off, 1 linear, 2 exp, 3 exp2
//   LIGHTMAP  adds the baked light map
//   TEXTURED  samples uTexture (otherwise the colour alone)
//   NORMALMAP bends the normal by uNormalMap, in the frame of the texture coordinates
//   UNLIT     colour and texture only: no light, no fog
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
#if SHADOW
in vec4 vShadowPos;
#endif

uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTexture;
uniform vec2 uTiling;
uniform sampler2D uNormalMap;

// Every light type in one formula, so the loop has no branches:
//   point:       pos (xyz, 1), dir (any, 1 / range^2), cone unused
//   spot:        pos (xyz, 1), dir (xyz, 1 / range^2), cone (cos outer, 1 / (cos inner - outer))
//   directional: pos (-dir, 0), dir (dir, 0): distance 1, no fall-off, cone unused
// Sized to the variant: the driver copies every uniform for each draw.
#define LIGHT_SLOTS (LIGHTS > 0 ? LIGHTS : 1)
uniform vec4 uLightPos[LIGHT_SLOTS];
uniform vec4 uLightDir[LIGHT_SLOTS];
uniform vec4 uLightColor[LIGHT_SLOTS];  // rgb colour * intensity
uniform vec2 uLightCone[LIGHT_SLOTS];

uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec3 uFogParams;  // density, start, end

uniform sampler2D uLightmap;
uniform vec4 uLightmapST;

uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;

out vec4 fragColor;

#if SHADOW
float ShadowFactor() {
  vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
  if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
  // One tap: the map's linear filter already blends the four nearest comparisons. More taps
  // soften the edge a little but cost a software rasteriser several times the whole frame.
  return texture(uShadowMap, vec3(p.xy, p.z - 0.0015));
}
#endif

#if NORMALMAP
// The surface's frame worked out from how position and texture coordinates change across the
// pixel, so meshes need no tangents and every builder's UVs serve.
vec3 BentNormal(vec3 n, vec2 uv) {
  vec3 dp1 = dFdx(vWorldPos), dp2 = dFdy(vWorldPos);
  vec2 duv1 = dFdx(uv), duv2 = dFdy(uv);
  vec3 dp2perp = cross(dp2, n), dp1perp = cross(n, dp1);
  vec3 t = dp2perp * duv1.x + dp1perp * duv2.x;
  vec3 b = dp2perp * duv1.y + dp1perp * duv2.y;
  float scale = inversesqrt(max(max(dot(t, t), dot(b, b)), 1e-20));
  vec3 m = texture(uNormalMap, uv).xyz * 2.0 - 1.0;
  return normalize(mat3(t * scale, b * scale, n) * m);
}
#endif

void main() {
#if TEXTURED
  vec2 uv = vUv * uTiling;
  vec4 albedo = texture(uTexture, uv) * uColor;
#else
  vec4 albedo = uColor;
#endif
#if UNLIT
  fragColor = albedo;
#else
  vec3 light = uAmbient;
#if LIGHTS > 0
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
#if NORMALMAP
  n = BentNormal(n, uv);
#endif
  for (int i = 0; i < LIGHTS; ++i) {
    vec3 d = uLightPos[i].xyz - vWorldPos * uLightPos[i].w;
    float dd = max(dot(d, d), 1e-8);
    // d is left unnormalised: both cosines below take the one inverse length instead.
    float invLen = inversesqrt(dd);
    // Smooth fall-off that reaches zero at the light's range (r2: squared distance / range).
    float r2 = dd * uLightDir[i].w;
    float edge = clamp(1.0 - r2 * r2, 0.0, 1.0);
    float atten = edge * edge / (1.0 + 25.0 * r2);
#if CONES
    // Spot lights fill the first slots; the others have no cone to work out.
    if (i < CONES) {
      float t = clamp((dot(-d, uLightDir[i].xyz) * invLen - uLightCone[i].x) * uLightCone[i].y,
                      0.0, 1.0);
      atten *= t * t * (3.0 - 2.0 * t);
    }
#endif
    float diffuse = max(dot(n, d), 0.0) * invLen;
#if SHADOW
    if (i == 0) diffuse *= ShadowFactor();
#endif
    light += uLightColor[i].rgb * (diffuse * atten);
  }
#endif
#if LIGHTMAP
  light += texture(uLightmap, vUv * uLightmapST.xy + uLightmapST.zw).rgb;
#endif
  vec3 color = albedo.rgb * light + uEmission;
#if FOG
  vec3 toEye = vWorldPos - uCameraPos;
#if FOG == 1
  float f = clamp((uFogParams.z - length(toEye)) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0,
                  1.0);
#elif FOG == 2
  float f = exp(-uFogParams.x * length(toEye));
#else
  // exp(-(density * distance)^2) without the square root.
  float f = exp2(-(uFogParams.x * uFogParams.x * 1.4426950) * dot(toEye, toEye));
#endif
  color = mix(uFogColor, color, f);
#endif
  fragColor = vec4(color, albedo.a);
#endif
}
