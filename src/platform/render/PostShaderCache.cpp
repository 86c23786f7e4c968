/*
 * Compiles one post-processing program per effect mask from two shader texts kept in memory,
 * switching effects with defines. Init has to succeed first, because later builds reuse the texts
 * it read. Get then hands out built programs and remembers failures, so a broken variant is
 * neither compiled nor logged again.
 */
#include "platform/render/PostShaderCache.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

#include "platform/base/Log.h"
#include "platform/base/TextFile.h"

namespace hush {

namespace {}  // namespace

bool PostShaderCache::Init(const std::string& shaderDir, std::string& error) {
  if (!ReadTextFile(shaderDir + "/fullscreen.vert", vertex_) ||
      !ReadTextFile(shaderDir + "/post.frag", fragment_)) {
    error = "cannot read shader " + shaderDir + "/fullscreen.vert or post.frag";
    return false;
  }
  // Every effect on uses every line, so a broken one shows at start-up.
  auto all = std::make_unique<ShaderProgram>();
  if (!Build(kVariantCount - 1, *all, error)) return false;
  variants_[kVariantCount - 1] = std::move(all);
  return true;
}

ShaderProgram* PostShaderCache::Get(unsigned effects) {
  // The mask keeps the index inside both arrays: 64 - 1 = 63, so 65 becomes 1. This works only
  // while the count is a power of two.
  effects &= kVariantCount - 1;
  if (variants_[effects]) return variants_[effects].get();
  if (failed_[effects]) return nullptr;
  auto p = std::make_unique<ShaderProgram>();
  std::string error;
  if (!Build(effects, *p, error)) {
    log::Error("Post-processing variant {}: {}; the picture goes out unprocessed", effects, error);
    failed_[effects] = true;
    return nullptr;
  }
  variants_[effects] = std::move(p);
  return variants_[effects].get();
}

bool PostShaderCache::Build(unsigned effects, ShaderProgram& out, std::string& error) const {
  // Each bit becomes a define of 0 or 1: effects 5 (1 + 4) turns on BLUR and BLOOM and sets the
  // other four to 0.
  const std::string defines = fmt::format(
      "#define BLUR {}\n#define CHROMATIC {}\n#define BLOOM {}\n#define GRADING {}\n"
      "#define TONEMAP {}\n#define VIGNETTE {}\n",
      effects & kBlur ? 1 : 0, effects & kChromatic ? 1 : 0, effects & kBloom ? 1 : 0,
      effects & kGrading ? 1 : 0, effects & kToneMapping ? 1 : 0, effects & kVignette ? 1 : 0);
  if (!out.Build(vertex_, fragment_, error, defines)) {
    error = "post: " + error;
    return false;
  }
  return true;
}

}  // namespace hush
