#pragma once
// The main menu that holds the gamepad binding screen: told when the bindings are learned.

#include "platform/reflect/Role.h"

namespace hush {

class GamepadMenuRole {
  HUSH_ROLE(GamepadMenuRole)
  /// The bindings are stored in the settings object; switch to phone VR with a gamepad.
  virtual void GamepadMenu_Done() = 0;
};

}  // namespace hush
