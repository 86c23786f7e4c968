#pragma once
// The post-processing pass's variants (content/shaders/post.frag), one program per set of
// switched-on effects, built on first use: a software rasteriser would otherwise run every
// effect, switched on or not, on every pixel.

#include <array>
#include <memory>
#include <string>

#include "platform/render/ShaderProgram.h"

namespace hush {

class PostShaderCache {
 public:
  /// Effect bits of a variant.
  enum Effect : unsigned {
    kBlur = 1,
    kChromatic = 2,
    kBloom = 4,
    kGrading = 8,
    kToneMapping = 16,
    kVignette = 32,
  };
  /// Number of effect combinations.
  static constexpr unsigned kVariantCount = 64;

  /// Reads fullscreen.vert and post.frag from `shaderDir` and builds the variant with every
  /// effect on; false with `error` when reading or compiling fails.
  bool Init(const std::string& shaderDir, std::string& error);
  /// The program for `effects` (bits above), built now if needed; null when it does not
  /// compile (logged once). Leaves the current program bound.
  ShaderProgram* Get(unsigned effects);

 private:
  bool Build(unsigned effects, ShaderProgram& out, std::string& error) const;

  std::string vertex_, fragment_;
  std::array<std::unique_ptr<ShaderProgram>, kVariantCount> variants_{};
  std::array<bool, kVariantCount> failed_{};
};

}  // namespace hush
