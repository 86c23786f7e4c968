/*
 * Ties an effect to the Light on its own object. Awake keeps the light's colour, ReadClock
 * supplies the time and ApplyFactor scales the kept colour, never the current one, so factors do
 * not compound from frame to frame. Without a light, Awake logs an error and later colour writes
 * are skipped.
 */
#include "lights/LightBehavior.h"

#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Light.h"
#include "platform/scene/Engine.h"

namespace hush {

void LightBehavior::Reflect(TypeBuilder<LightBehavior>& t) {
  t.Field("thisLight", &LightBehavior::thisLight)
      .Field("originalColor", &LightBehavior::originalColor)
      .Field("timePassed", &LightBehavior::timePassed)
      .Field("changeValue", &LightBehavior::changeValue);
}

Light* LightBehavior::ThisLight() const {
  return thisLight.get();
}

void LightBehavior::Awake() {
  thisLight = GetComponent<Light>();
  if (Light* l = thisLight.get()) {
    originalColor = l->color;
  } else {
    log::Error("ERROR:");
  }
  // Read here so that a derived Start can schedule from timePassed.
  timePassed = static_cast<float>(engine().clock().time());
  changeValue = 1;
}

float LightBehavior::ReadClock() {
  timePassed = static_cast<float>(engine().clock().time());
  return timePassed;
}

void LightBehavior::ApplyFactor(float f) {
  changeValue = f;
  if (Light* l = thisLight.get()) l->color = originalColor * f;
}

void LightBehavior::SetLightColor(const Color& c) {
  if (Light* l = thisLight.get()) l->color = c;
}

Random& LightBehavior::rng() const {
  return engine().random();
}

}  // namespace hush
