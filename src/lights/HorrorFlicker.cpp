/*
 * Splits each second into a wild tenth and a held level. The change flag lets the held level be
 * drawn once, on the first frame after the tenth, and changeValue then carries it.
 */
#include "lights/HorrorFlicker.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Random.h"
#include "platform/reflect/TypeBuilder.h"

namespace hush {

void HorrorFlicker::Reflect(TypeBuilder<HorrorFlicker>& t) {
  t.Field("minimumValue", &HorrorFlicker::minimumValue).Field("change", &HorrorFlicker::change);
}

void HorrorFlicker::Start() {
  minimumValue = std::clamp(minimumValue, 0.0f, 1.0f);
  change = false;
}

void HorrorFlicker::Update() {
  const float clock = ReadClock();
  const float t = clock - std::floor(clock);
  // Replaces the full clock that ReadClock stored with the fraction of the second.
  timePassed = t;
  float f = changeValue;
  if (t <= 0.1f) {
    f = 1.0f - 2.0f * rng().value();
    change = true;
  } else if (change) {
    f = rng().value() >= 0.5f ? 1.0f : minimumValue;
    change = false;
  }
  ApplyFactor(f);
}

}  // namespace hush
