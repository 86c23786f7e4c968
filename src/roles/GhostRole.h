#pragma once
// The ghost as the stage flow drives her, on the object tagged "Ghost".

#include "platform/reflect/Role.h"

namespace hush {

class GhostRole {
  HUSH_ROLE(GhostRole)
  /// Brings her to life in mode 0..4 (the difficulty).
  virtual void InitGhost(int mode) = 0;
  virtual void ResetPosition() = 0;
  virtual void GetFollowPositions() = 0;
  virtual void CalcUsePositions() = 0;
  /// The end of the game.
  virtual void End() = 0;
};

}  // namespace hush
