#pragma once
// The ghost as the in-game menus see it: a new difficulty chosen during play.

#include "platform/reflect/Role.h"

namespace hush {

class GhostModeRole {
  HUSH_ROLE(GhostModeRole)
  /// Switches her to mode 0..4 (the difficulty) while she hunts.
  virtual void UpdateMode(int mode) = 0;
};

}  // namespace hush
