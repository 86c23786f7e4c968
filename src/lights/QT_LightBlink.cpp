/*
 * Counts a pause down by frame time, then draws the next pause and a new intensity together. It
 * derives from Behaviour directly and finds its own light in Awake.
 */
#include "lights/QT_LightBlink.h"

#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Light.h"
#include "platform/scene/Engine.h"

namespace hush {

void QT_LightBlink::Reflect(TypeBuilder<QT_LightBlink>& t) {
  t.Field("MinTime", &QT_LightBlink::MinTime)
      .Field("MaxTime", &QT_LightBlink::MaxTime)
      .Field("MinIntensity", &QT_LightBlink::MinIntensity)
      .Field("MaxIntensity", &QT_LightBlink::MaxIntensity)
      .Field("BlinkOn", &QT_LightBlink::BlinkOn)
      .Field("pauseTime", &QT_LightBlink::pauseTime);
}

void QT_LightBlink::Awake() {
  light_ = GetComponent<Light>();
  if (!light_) log::Error("ERROR:");
}

void QT_LightBlink::Update() {
  // Switching off freezes the pause as well as the light.
  if (!BlinkOn) return;
  pauseTime -= engine().clock().deltaTime();
  if (pauseTime > 0) return;
  Random& r = engine().random();
  // Replaces the remainder, so there is at most one change per frame: pauses up to 0.005 s all run
  // out within one 60 fps frame of about 0.017 s.
  pauseTime = r.Range(MinTime, MaxTime);
  const float intensity = r.Range(MinIntensity, MaxIntensity);
  if (Light* l = light_.get()) l->intensity = intensity;
}

}  // namespace hush
