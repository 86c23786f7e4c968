#pragma once
// The game clock. The engine advances it; everything else reads it.

#include <cstdint>
#include <vector>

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
  /// Sets the base time scale, clamped to 0..kMaxTimeScale; NaN reads as 0. The cap keeps the
  /// physics steps of one frame bounded (at most maximumDeltaTime x 100 / fixedDeltaTime).
  /// While a hold is in force it rules, and the base returns once the last hold is released.
  void SetTimeScale(float s);
  static constexpr float kMaxTimeScale = 100.0f;
  /// `owner` (a menu, the advert card) holds the clock at `s` (clamped as above) until it
  /// releases it; the newest hold rules. Holding again replaces the owner's hold and makes it
  /// the newest.
  void HoldTimeScale(const void* owner, float s);
  /// Ends `owner`'s hold, if it has one; the next newest hold (or the base) rules again.
  void ReleaseTimeScale(const void* owner);
  /// `owner` holds the clock now.
  bool HoldsTimeScale(const void* owner) const;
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
  struct Hold {
    const void* owner;
    float scale;
  };
  void Rule();
  std::vector<Hold> holds_;
  float baseTimeScale_ = 1.0f;
  float timeScale_ = 1.0f, fixedDeltaTime_ = 0.02f, maximumDeltaTime_ = 1.0f / 3.0f;
  int64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace hush
