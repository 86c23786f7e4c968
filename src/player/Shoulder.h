#pragma once
// Keeps the arm that holds items ("Shoulder" under the player's "Body") at the camera and lets
// it follow the view's yaw with a lag; while `locked` its pitch stays at the last level (or
// slightly down) pitch of the view.

#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"

namespace hush {

class Shoulder : public Behaviour {
  HUSH_COMPONENT(Shoulder, Behaviour)
 public:
  static void Reflect(TypeBuilder<Shoulder>& t);

  /// Follow factor (overwritten each frame by one of the two below).
  float speed = 0.9f;
  /// Follow factors while unlocked (speed at start) and locked (speed / 6 at start).
  float origspeed = 0.9f, lockspeed = 0.15f;
  /// Ramp-up time, seconds, and the time since start (capped at it).
  float lerpTime = 1.0f, currentLerpTime = 0;
  /// The pitch is held at `_LockedEulX`.
  bool locked = true;
  /// The remembered pitch, degrees.
  float LockedEulX_ = 0;
  /// The view to follow (the main camera).
  Ref<GameObject> Camera_;

  void LockArm() { locked = true; }
  void UnlockArm() { locked = false; }

  void Start() override;
  void Update() override;
  void LateUpdate() override;
};

}  // namespace hush
