/*
 * Keeps the fraction of the second, so the sine gives one half-wave: factor 1 at 0, 0 at 0.5.
 */
#include "lights/IntenseEmergency.h"

#include <cmath>

namespace hush {

void IntenseEmergency::Update() {
  const float clock = ReadClock();
  const float t = clock - std::floor(clock);
  timePassed = t;
  ApplyFactor(1.0f - std::sin(t * kLightPi));
}

}  // namespace hush
