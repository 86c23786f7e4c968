/*
 * Swings the factor between 0.9 and 1, four waves a second.
 */
#include "lights/Torch.h"

#include <cmath>

namespace hush {

void Torch::Update() {
  const float t = ReadClock();
  ApplyFactor(0.95f - 0.05f * std::sin(8.0f * t * kLightPi));
}

}  // namespace hush
