#include "platform/base/Clock.h"

#include <algorithm>

namespace hush {

int Clock::BeginFrame(float realSeconds) {
  ++frameCount_;
  const float real = std::clamp(realSeconds, 0.0f, maximumDeltaTime_);
  unscaledDeltaTime_ = real;
  unscaledTime_ += real;
  deltaTime_ = real * timeScale_;
  time_ += deltaTime_;
  fixedAccumulator_ += deltaTime_;
  int steps = 0;
  // A small tolerance so 0.02 s frames give exactly one step despite rounding.
  const double step = fixedDeltaTime_;
  while (fixedAccumulator_ + 1e-9 >= step) {
    fixedAccumulator_ -= step;
    ++steps;
  }
  return steps;
}

void Clock::BeginFixedStep() {
  inFixedStep_ = true;
  fixedTime_ += fixedDeltaTime_;
}

void Clock::EndFixedStep() {
  inFixedStep_ = false;
}

}  // namespace hush
