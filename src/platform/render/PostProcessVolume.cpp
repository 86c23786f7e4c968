/*
 * Exposes the shared profile to reflection and registers the volume with the RenderSystem while it
 * is enabled; disabling copes with an engine that has no such system.
 */
#include "platform/render/PostProcessVolume.h"

#include "platform/reflect/TypeBuilder.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"

namespace hush {

void PostProcessVolume::Reflect(TypeBuilder<PostProcessVolume>& t) {
  t.Field("sharedProfile", &PostProcessVolume::sharedProfile);
}

void PostProcessVolume::OnEnable() {
  engine().System<RenderSystem>().Register(this);
}
void PostProcessVolume::OnDisable() {
  if (RenderSystem* rs = engine().FindSystem<RenderSystem>()) rs->Unregister(this);
}

}  // namespace hush
