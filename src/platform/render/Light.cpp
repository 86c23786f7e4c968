/*
 * Keeps a light registered with the RenderSystem while it is enabled and lists its fields for
 * reflection.
 */
#include "platform/render/Light.h"

#include "platform/reflect/TypeBuilder.h"
#include "platform/render/LightTypeCodec.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"

namespace hush {

void Light::Reflect(TypeBuilder<Light>& t) {
  t.Field("lightType", &Light::lightType)
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range)
      .Field("spotAngle", &Light::spotAngle)
      .Field("shadows", &Light::shadows);
}

void Light::OnEnable() {
  engine().System<RenderSystem>().Register(this);
}
void Light::OnDisable() {
  // Looks the system up without requiring it: with no RenderSystem there is no list to leave.
  if (RenderSystem* rs = engine().FindSystem<RenderSystem>()) rs->Unregister(this);
}

}  // namespace hush
