#pragma once
// The forward shader's variants (content/shaders/forward.*), one program per combination of
// light count, spot-light count, torch shadow, fog mode, light map, texture and unlit, built on
// first use. A
// software rasteriser pays for every instruction of a shader on every pixel, branches
// included, so each surface runs a program with only the work it needs.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/ShaderProgram.h"

namespace hush {

/// What a surface's shading needs; unused parts are ignored once normalised.
struct ForwardKey {
  /// Lights in the uniform arrays, 0..8.
  int lights = 0;
  /// The first `cones` lights are spot lights, 0..lights.
  int cones = 0;
  /// Light slot 0 is the torch and samples the shadow map.
  bool shadow = false;
  /// 0 off, 1 linear, 2 exponential, 3 exponential squared.
  int fog = 0;
  bool lightmap = false;
  bool textured = false;
  /// Bends the normal by uNormalMap (textured surfaces only).
  bool normalMap = false;
  /// Colour and texture only: no light, no fog.
  bool unlit = false;

  /// A dense index 0..kForwardVariantCount-1; equal for keys that shade alike.
  uint32_t Index() const;
};

/// Number of distinct forward variants.
inline constexpr uint32_t kForwardVariantCount = 9 * 9 * 2 * 4 * 2 * 2 * 2 * 2;

class ForwardShaderCache {
 public:
  /// Uniform locations of one variant, looked up once (-1 when the variant lacks one).
  struct Locations {
    int model, normalMatrix, viewProj, shadowMatrix, color, emission, tiling;
    int lightPos, lightDir, lightColor, lightCone;
    int ambient, cameraPos, fogColor, fogParams, lightmapST, shadowTexel;
  };
  struct Variant {
    ShaderProgram program;
    Locations loc{};
    /// The view whose per-view uniforms this program holds (see RenderDevice).
    uint64_t viewStamp = 0;
  };

  /// Texture units the variants' samplers are bound to.
  static constexpr int kUnitAlbedo = 0, kUnitLightmap = 1, kUnitShadow = 2, kUnitNormal = 3;

  /// Reads forward.vert and forward.frag from `shaderDir` and builds the variants that
  /// together use every line of them; false with `error` when reading or compiling fails.
  bool Init(const std::string& shaderDir, std::string& error);
  /// The variant for `key`, built now if needed; null when it does not compile (logged once).
  Variant* Get(const ForwardKey& key);
  /// Variants built so far.
  int builtCount() const { return built_; }

 private:
  bool Build(const ForwardKey& key, Variant& out, std::string& error) const;

  std::string vertex_, fragment_;
  std::array<std::unique_ptr<Variant>, kForwardVariantCount> variants_{};
  std::array<bool, kForwardVariantCount> failed_{};
  int built_ = 0;
};

}  // namespace hush
