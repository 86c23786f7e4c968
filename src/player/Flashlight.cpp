/*
 * Switches a light on and off and makes it flicker at random intervals. The Flicker routine only
 * decides when an episode runs, by setting BlinkOn; Update does the flickering while that flag is
 * set. Both work around origInt, the level the light returns to.
 */
#include "player/Flashlight.h"

#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Light.h"
#include "platform/scene/Engine.h"

namespace hush {

void Flashlight::Reflect(TypeBuilder<Flashlight>& t) {
  t.Field("MinTime", &Flashlight::MinTime)
      .Field("MaxTime", &Flashlight::MaxTime)
      .Field("MinIntensity", &Flashlight::MinIntensity)
      .Field("MaxIntensity", &Flashlight::MaxIntensity)
      .Field("RandomFlicker", &Flashlight::RandomFlicker)
      .Field("BlinkOn", &Flashlight::BlinkOn)
      .Field("origInt", &Flashlight::origInt)
      .Field("active", &Flashlight::active);
  t.Method("Switch", &Flashlight::Switch).Method("resetIntensity", &Flashlight::resetIntensity);
}

void Flashlight::Start() {
  light_ = GetComponent<Light>();
  // The level must be read before TurnOn, which writes origInt back to the light.
  if (Light* l = light_.get()) origInt = l->intensity;
  TurnOn();
}

void Flashlight::TurnOn() {
  active = true;
  // The old routine is stopped first so that two of them never set BlinkOn in turn.
  flicker_.Stop();
  flicker_ = StartRoutine(Flicker());
  resetIntensity();
}

void Flashlight::TurnOff() {
  // Clearing the flag keeps Update from lighting the torch again after the intensity is set to 0.
  BlinkOn = false;
  active = false;
  flicker_.Stop();
  if (Light* l = light_.get()) l->intensity = 0;
}

void Flashlight::Switch() {
  if (active) {
    TurnOff();
  } else {
    TurnOn();
  }
}

void Flashlight::resetIntensity() {
  if (Light* l = light_.get()) l->intensity = origInt;
}

Routine Flashlight::Flicker() {
  Random& rng = engine().random();
  // The flag is tested only between episodes, so clearing RandomFlicker lets the current wait and
  // its episode finish.
  while (RandomFlicker) {
    co_await Wait(static_cast<float>(rng.Range(10, 120)));
    BlinkOn = true;
    co_await Wait(static_cast<float>(rng.Range(0, 5)));
    BlinkOn = false;
    // Update leaves the light at its last random level, so the authored one is put back here.
    resetIntensity();
  }
}

void Flashlight::Update() {
  if (!BlinkOn) return;
  pause_ -= engine().clock().deltaTime();
  if (pause_ > 0) return;
  Random& rng = engine().random();
  pause_ = rng.Range(MinTime, MaxTime);
  if (Light* l = light_.get()) l->intensity = rng.Range(MinIntensity, MaxIntensity);
}

}  // namespace hush
