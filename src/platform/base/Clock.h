#pragma once
// The game clock. The engine advances it; everything else reads it.

#include <cstdint>

namespace hush {

class Clock {
 public:
  /// Seconds of game time since start, scaled by the time scale.
  double time() const { return time_; }
  /// Seconds this frame took in game time: scaled, clamped to maximumDeltaTime. Inside a
  /// physics step it is the fixed step.
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  /// Seconds since start, unaffected by the time scale.
  double unscaledTime() const { return unscaledTime_; }
  /// Seconds this frame took, unaffected by the time scale (clamped like deltaTime).
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  /// Multiplier from real to game time; limit: 0..100 (kMaxTimeScale). Menus use 1e-5 and 1e-6.
  float timeScale() const { return timeScale_; }
  /// Sets the time scale, clamped to 0..kMaxTimeScale; NaN reads as 0. The cap keeps the
  /// physics steps of one frame bounded (at most maximumDeltaTime x 100 / fixedDeltaTime).
  void SetTimeScale(float s) { timeScale_ = s > 0 ? (s < kMaxTimeScale ? s : kMaxTimeScale) : 0; }
  static constexpr float kMaxTimeScale = 100.0f;
  /// Seconds of game time per physics step (0.02).
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float s) { fixedDeltaTime_ = s > 1e-4f ? s : 1e-4f; }
  /// Game time at the current or last physics step.
  double fixedTime() const { return fixedTime_; }
  /// Longest real frame the clock accepts, seconds.
  float maximumDeltaTime() const { return maximumDeltaTime_; }
  /// Frames begun since start (the first frame is 1).
  int64_t frameCount() const { return frameCount_; }
  /// True while physics steps run.
  bool inFixedStep() const { return inFixedStep_; }

  // Engine side.
  /// Starts a frame that took `realSeconds`; returns the number of physics steps due.
  int BeginFrame(float realSeconds);
  void BeginFixedStep();
  void EndFixedStep();

 private:
  double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0;
  double fixedAccumulator_ = 0;
  float deltaTime_ = 0, unscaledDeltaTime_ = 0;
  float timeScale_ = 1.0f, fixedDeltaTime_ = 0.02f, maximumDeltaTime_ = 1.0f / 3.0f;
  int64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace hush
