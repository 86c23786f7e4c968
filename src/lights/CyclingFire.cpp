/*
 * Picks one of two flame shapes by comparing the clock with two deadlines, then runs the same sine
 * through it. Start sets the deadlines, and Update moves both on when a cycle closes.
 */
#include "lights/CyclingFire.h"

#include <cmath>

#include "platform/reflect/TypeBuilder.h"

namespace hush {

void CyclingFire::Reflect(TypeBuilder<CyclingFire>& t) {
  t.Field("calmTime", &CyclingFire::calmTime)
      .Field("intenseTime", &CyclingFire::intenseTime)
      .Field("changeFireOn", &CyclingFire::changeFireOn)
      .Field("stopChangeFireOn", &CyclingFire::stopChangeFireOn);
}

void CyclingFire::Start() {
  if (calmTime <= 0) calmTime = 1;
  if (intenseTime <= 0) intenseTime = 1;
  changeFireOn = timePassed + static_cast<float>(calmTime);
  stopChangeFireOn = changeFireOn + static_cast<float>(intenseTime);
}

void CyclingFire::Update() {
  const float t = ReadClock();
  const FlameShape& flame = t < changeFireOn ? calm_ : intense_;
  if (t >= stopChangeFireOn) {
    // The frame that closes the intense stretch still burns intense.
    changeFireOn = t + static_cast<float>(calmTime);
    // With 5 and 3 seconds, a cycle closed at 8 sets 13 and 16.
    stopChangeFireOn = changeFireOn + static_cast<float>(intenseTime);
  }
  // The sine completes four cycles a second.
  ApplyFactor(flame.base - flame.amplitude * std::sin(8.0f * t * kLightPi - 1.5f));
}

}  // namespace hush
