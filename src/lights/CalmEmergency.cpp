/*
 * Dims the lamp once a second, from 0.7 down to 0.4 at the half second.
 */
#include "lights/CalmEmergency.h"

#include <cmath>

namespace hush {

void CalmEmergency::Update() {
  const float clock = ReadClock();
  const float t = clock - std::floor(clock);
  timePassed = t;
  ApplyFactor(0.7f - 0.3f * std::sin(t * kLightPi));
}

}  // namespace hush
