/*
 * Turns a ForwardKey into a linked program by compiling one pair of shader texts with different
 * #define lines, and keeps each result in a table slot given by the key's index. Init must succeed
 * first, because it loads the texts that later builds reuse. Get then answers from the table, or
 * builds the missing variant during the call and remembers a failure so that it is not tried
 * again.
 */
#include "platform/render/ForwardShaderCache.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "platform/base/Log.h"
#include "platform/base/TextFile.h"
#include "platform/render/Gl.h"

namespace hush {

namespace {

// Clears settings that cannot affect the result, so keys that shade alike share one program. An
// unlit key keeps only its texture flag. A shadow needs at least one light and forces at least one
// cone, since slot 0 must then be a spot light: lights 2, cones 0, shadow on becomes cones 1.
ForwardKey Normalised(const ForwardKey& k) {
  ForwardKey n;
  n.textured = k.textured;
  n.unlit = k.unlit;
  if (k.unlit) return n;
  n.lights = std::clamp(k.lights, 0, 8);
  n.shadow = k.shadow && n.lights > 0;
  n.cones = std::clamp(std::max(k.cones, n.shadow ? 1 : 0), 0, n.lights);
  n.fog = std::clamp(k.fog, 0, 3);
  n.lightmap = k.lightmap;
  n.normalMap = k.normalMap && k.textured && n.lights > 0;
  return n;
}

}  // namespace

// Mixed-radix number: each step multiplies by the count of values the next part can take, so these
// factors must agree with kForwardVariantCount. One light with linear fog and nothing else gives
// 1, 9, 18, 73, then four doublings to 1168.
uint32_t ForwardKey::Index() const {
  const ForwardKey n = Normalised(*this);
  uint32_t i = static_cast<uint32_t>(n.lights);
  i = i * 9 + static_cast<uint32_t>(n.cones);
  i = i * 2 + n.shadow;
  i = i * 4 + static_cast<uint32_t>(n.fog);
  i = i * 2 + n.lightmap;
  i = i * 2 + n.textured;
  i = i * 2 + n.unlit;
  i = i * 2 + n.normalMap;
  return i;
}

bool ForwardShaderCache::Init(const std::string& shaderDir, std::string& error) {
  if (!ReadTextFile(shaderDir + "/forward.vert", vertex_) ||
      !ReadTextFile(shaderDir + "/forward.frag", fragment_)) {
    error = "cannot read shader " + shaderDir + "/forward.vert or forward.frag";
    return false;
  }
  // Between them these switch on every optional part, so a broken line shows at start-up.
  const ForwardKey probes[] = {
      {8, 8, true, 3, true, true, false, true},
      {1, 0, false, 1, false, false, false},
      {0, 0, false, 2, false, true, false},
      {0, 0, false, 0, false, true, true},
  };
  for (const ForwardKey& k : probes) {
    auto v = std::make_unique<Variant>();
    if (!Build(k, *v, error)) return false;
    variants_[k.Index()] = std::move(v);
    ++built_;
  }
  return true;
}

ForwardShaderCache::Variant* ForwardShaderCache::Get(const ForwardKey& key) {
  const uint32_t i = key.Index();
  if (variants_[i]) return variants_[i].get();
  // Without this check a broken variant would be compiled and logged again at every request.
  if (failed_[i]) return nullptr;
  auto v = std::make_unique<Variant>();
  std::string error;
  // Built from the normalised key, so the program in a slot does not depend on which of its
  // equivalent keys asked first.
  if (!Build(Normalised(key), *v, error)) {
    log::Error("Forward shader variant {}: {}; its surfaces are not drawn", i, error);
    failed_[i] = true;
    return nullptr;
  }
  variants_[i] = std::move(v);
  ++built_;
  return variants_[i].get();
}

bool ForwardShaderCache::Build(const ForwardKey& key, Variant& out, std::string& error) const {
  const std::string defines = fmt::format(
      "#define LIGHTS {}\n#define CONES {}\n#define SHADOW {}\n#define FOG {}\n"
      "#define LIGHTMAP {}\n#define TEXTURED {}\n#define UNLIT {}\n#define NORMALMAP {}\n",
      key.lights, key.cones, key.shadow ? 1 : 0, key.fog, key.lightmap ? 1 : 0,
      key.textured ? 1 : 0, key.unlit ? 1 : 0, key.normalMap ? 1 : 0);
  if (!out.program.Build(vertex_, fragment_, error, defines)) {
    error = "forward: " + error;
    return false;
  }
  ShaderProgram& p = out.program;
  // Filled by position: the order must follow the members of Locations exactly, as all of them are
  // ints and a swap would compile.
  out.loc = {p.Location("uModel"),        p.Location("uNormalMatrix"), p.Location("uViewProj"),
             p.Location("uShadowMatrix"), p.Location("uColor"),        p.Location("uEmission"),
             p.Location("uTiling"),       p.Location("uLightPos"),     p.Location("uLightDir"),
             p.Location("uLightColor"),   p.Location("uLightCone"),    p.Location("uAmbient"),
             p.Location("uCameraPos"),    p.Location("uFogColor"),     p.Location("uFogParams"),
             p.Location("uLightmapST"),   p.Location("uShadowTexel")};
  // Built in the middle of a pass: leave the caller's program bound.
  GLint current = 0;
  glGetIntegerv(GL_CURRENT_PROGRAM, &current);
  p.Use();
  // Sampler units are stored in the program, so setting them once is enough. A sampler this
  // variant lacks has location -1, which glUniform1i ignores.
  glUniform1i(p.Location("uTexture"), kUnitAlbedo);
  glUniform1i(p.Location("uLightmap"), kUnitLightmap);
  glUniform1i(p.Location("uShadowMap"), kUnitShadow);
  glUniform1i(p.Location("uNormalMap"), kUnitNormal);
  glUseProgram(static_cast<GLuint>(current));
  return true;
}

}  // namespace hush
