/*
 * Exposes the scene's ambient, fog and light map fields to reflection by name, and keeps the
 * component on the render system's list just while it is enabled.
 */
#include "platform/render/RenderSettings.h"

#include "platform/reflect/TypeBuilder.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"

namespace hush {

void RenderSettings::Reflect(TypeBuilder<RenderSettings>& t) {
  t.Field("ambientLight", &RenderSettings::ambientLight)
      .Field("fog", &RenderSettings::fog)
      .Field("fogColor", &RenderSettings::fogColor)
      .Field("fogMode", &RenderSettings::fogMode)
      .Field("fogDensity", &RenderSettings::fogDensity)
      .Field("fogStartDistance", &RenderSettings::fogStartDistance)
      .Field("fogEndDistance", &RenderSettings::fogEndDistance)
      .Field("lightmaps", &RenderSettings::lightmaps);
}

void RenderSettings::OnEnable() {
  engine().System<RenderSystem>().Register(this);
}
void RenderSettings::OnDisable() {
  // The lookup may yield null, and then there is no list left to leave.
  if (RenderSystem* rs = engine().FindSystem<RenderSystem>()) rs->Unregister(this);
}

}  // namespace hush
