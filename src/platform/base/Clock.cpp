/*
 * Turns real frame times into game time and a count of due physics steps. Changes to the base
 * scale or the holds recompute the effective scale at once, and the next frame start applies it.
 */
#include "platform/base/Clock.h"

#include <algorithm>

namespace hush {
namespace {

float ClampScale(float s) {
  // NaN fails the first comparison and so becomes 0.
  return s > 0 ? (s < Clock::kMaxTimeScale ? s : Clock::kMaxTimeScale) : 0;
}

}  // namespace

void Clock::SetTimeScale(float s) {
  baseTimeScale_ = ClampScale(s);
  Rule();
}

void Clock::HoldTimeScale(const void* owner, float s) {
  ReleaseTimeScale(owner);
  holds_.push_back({owner, ClampScale(s)});
  Rule();
}

void Clock::ReleaseTimeScale(const void* owner) {
  std::erase_if(holds_, [owner](const Hold& h) { return h.owner == owner; });
  Rule();
}

bool Clock::HoldsTimeScale(const void* owner) const {
  return std::any_of(holds_.begin(), holds_.end(),
                     [owner](const Hold& h) { return h.owner == owner; });
}

void Clock::Rule() {
  timeScale_ = holds_.empty() ? baseTimeScale_ : holds_.back().scale;
}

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
  // The remainder carries over to later frames: at scale 1, a 0.05 s frame gives two 0.02 s steps
  // and leaves 0.01 s.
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
