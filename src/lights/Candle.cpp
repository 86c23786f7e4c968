/*
 * Sways the factor between 0.92 and 1, one cycle every two seconds.
 */
#include "lights/Candle.h"

#include <cmath>

namespace hush {

void Candle::Update() {
  const float t = ReadClock();
  ApplyFactor(0.96f - 0.04f * std::sin(t * kLightPi));
}

}  // namespace hush
