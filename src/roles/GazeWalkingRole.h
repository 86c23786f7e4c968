#pragma once
// Gaze walking of phone VR (VRMovement on the player's root), as the interaction controller
// sees it: it stops the walk while something is in focus.

#include "platform/reflect/Role.h"

namespace hush {

class GazeWalkingRole {
  HUSH_ROLE(GazeWalkingRole)
  /// Gaze walking may start (off while an object is in focus).
  virtual bool allowMovementOn() const = 0;
  virtual void AllowMovement(bool status) = 0;
  /// Walking forward now.
  virtual bool movingForward() const = 0;
  /// Starts or stops the walk; stopping also sets the motor's speed cap to 0.
  virtual void SetMove(bool newState) = 0;
};

}  // namespace hush
