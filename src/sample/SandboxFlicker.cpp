/*
 * Scales the light on the same object by a random factor that holds until a countdown runs out,
 * when the next factor and its duration are drawn together.
 */
#include "sample/SandboxFlicker.h"

#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Light.h"
#include "platform/scene/Engine.h"

namespace hush {

void SandboxFlicker::Reflect(TypeBuilder<SandboxFlicker>& t) {
  t.Field("baseIntensity", &SandboxFlicker::baseIntensity)
      .Field("dipsPerSecond", &SandboxFlicker::dipsPerSecond);
}

void SandboxFlicker::Update() {
  Light* light = GetComponent<Light>();
  if (!light) return;
  Random& rng = engine().random();
  const float dt = engine().clock().deltaTime();
  timer_ -= dt;
  if (timer_ <= 0) {
    // Either a short dip (a few frames) or a steady stretch.
    const bool dip = rng.Range(0.0f, 1.0f) < 0.35f;
    dim_ = dip ? rng.Range(0.05f, 0.5f) : 1.0f;
    // At 1.5 dips per second a steady stretch lasts 0.1 to 1.33 seconds; the 0.01 floor keeps the
    // division finite at zero.
    timer_ = dip ? rng.Range(0.03f, 0.12f) : rng.Range(0.1f, 2.0f / std::max(dipsPerSecond, 0.01f));
  }
  light->intensity = baseIntensity * dim_;
}

}  // namespace hush
