#pragma once
// The interaction controller as the VR pause menu sees it: pointing at menu buttons while the
// game is paused, and whether an object is being inspected.

#include "platform/reflect/Role.h"

namespace hush {

class PauseInteractionsRole {
  HUSH_ROLE(PauseInteractionsRole)
  /// The focus ray points at the pause menu's buttons from now on.
  virtual void ModForPauseEnter() = 0;
  /// Back to the game's interactables.
  virtual void ModForPauseExit() = 0;
  /// An object is held close to the eyes (`_Watching`).
  virtual bool watching() const = 0;
};

}  // namespace hush
