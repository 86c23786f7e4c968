#pragma once
// Base of the effects that glide between two states (two colours, two places) on a timer
// that runs 0..1 and restarts, one step per frame at a nominal 60 frames per second.

#include "lights/LightBehavior.h"

namespace hush {

class Lerping : public LightBehavior {
  HUSH_COMPONENT(Lerping, LightBehavior)
 public:
  /// World position at start.
  Vec3 originalPosition{0, 0, 0};
  /// The other end, world position (the moving effects).
  Vec3 secondPosition{0, 0, 0};
  /// Timer step per frame: 1 / (secondsBetween x 60); infinite for 0 seconds.
  float changeInTimer = 0;
  /// The timer counts toward the second state (flips at each restart).
  bool movingTowardSecond = true;
  /// Blend position, 0..1.
  float timer = 0;

  static void Reflect(TypeBuilder<Lerping>& t);

  const Vec3& OriginalPosition() const { return originalPosition; }
  const Vec3& SecondPosition() const { return secondPosition; }
  void SetSecondPosition(const Vec3& p) { secondPosition = p; }
  float ChangeInTimer() const { return changeInTimer; }
  bool MovingTowardsSecond() const { return movingTowardSecond; }
  void SetMovingTowardsSecond(bool b) { movingTowardSecond = b; }
  float Timer() const { return timer; }
  void SetTimer(float t) { timer = t; }

 protected:
  /// Start of every lerping effect; a negative `secondsBetween` becomes 0.
  void StartLerp(float& secondsBetween);
  /// One frame of the timer.
  void StepTimer();
};

}  // namespace hush
