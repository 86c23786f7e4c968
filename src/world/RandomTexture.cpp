/*
 * Start gathers the non-empty texture names into a list, then draws one with the engine's random
 * source. That single pick goes to all the renderers found under the target, so they match.
 * SetRandomTexture is also exposed as a method, and a later call draws again from the same list.
 */
#include "world/RandomTexture.h"

#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"

namespace hush {

void RandomTexture::Reflect(TypeBuilder<RandomTexture>& t) {
  t.Field("_Texture1", &RandomTexture::Texture1_)
      .Field("_Texture2", &RandomTexture::Texture2_)
      .Field("_Texture3", &RandomTexture::Texture3_)
      .Field("_Texture4", &RandomTexture::Texture4_)
      .Field("_TargetMaterial", &RandomTexture::TargetMaterial_)
      .Field("_TexList", &RandomTexture::TexList_);
  t.Method("SetRandomTexture", &RandomTexture::SetRandomTexture);
}

void RandomTexture::Start() {
  TexList_.clear();
  for (const std::string* t : {&Texture1_, &Texture2_, &Texture3_, &Texture4_}) {
    if (!t->empty()) TexList_.push_back(*t);
  }
  SetRandomTexture();
}

void RandomTexture::SetRandomTexture() {
  if (TexList_.empty()) {
    log::Warning("RandomTexture on {}: no texture set", gameObject().path());
    return;
  }
  const std::string& pick =
      TexList_[static_cast<size_t>(engine().random().Range(0, static_cast<int>(TexList_.size())))];
  // Without a target the texture goes to this object's own renderer and those below it.
  GameObject* target = TargetMaterial_ ? TargetMaterial_.get() : &gameObject();
  for (MeshRenderer* r : target->GetComponentsInChildren<MeshRenderer>(true))
    r->material.texture = pick;
}

}  // namespace hush
