#pragma once
// Walking by gaze (VRMovement) as the interaction controller holds it still while something
// is in focus.

#include "platform/reflect/Role.h"

namespace hush {

class GazeWalkRole {
  HUSH_ROLE(GazeWalkRole)
  /// The `allowMovement` flag.
  virtual void SetAllowMovement(bool allow) = 0;
  /// The `moveForward` flag: walking forward now.
  virtual bool moveForward() const = 0;
  /// Starts or stops walking forward.
  virtual void SetMove(bool move) = 0;
};

}  // namespace hush
