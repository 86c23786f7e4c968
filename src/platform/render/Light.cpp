#include "platform/render/Light.h"

#include <algorithm>
#include <cmath>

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
  // The brightest channel of what is drawn: the figure flashes are counted from.
  t.State("shownBrightness", [](const Light& l) {
    return std::max({l.shown().x, l.shown().y, l.shown().z});
  });
}

void Light::AdvanceShown(float dt, bool reduceFlashing) {
  // A flash may drive the colour below zero; a light still adds no less than nothing.
  const Vec3 target = glm::max(Vec3(color), Vec3(0.0f)) * std::max(intensity, 0.0f);
  if (!reduceFlashing || !shownStarted_) {
    shown_ = from_ = to_ = target;
    stepTime_ = 0;
    shownStarted_ = true;
    return;
  }
  stepTime_ += dt;
  if (stepTime_ >= kFlashStep) {
    from_ = to_;
    to_ = target;
    stepTime_ = std::fmod(stepTime_, kFlashStep);
  }
  shown_ = glm::mix(from_, to_, stepTime_ / kFlashStep);
}

void Light::OnEnable() {
  engine().System<RenderSystem>().Register(this);
}
void Light::OnDisable() {
  // Looks the system up without requiring it: with no RenderSystem there is no list to leave.
  if (RenderSystem* rs = engine().FindSystem<RenderSystem>()) rs->Unregister(this);
}

}  // namespace hush
