#pragma once
// The in-game touch menu among the player's children: the pause, death and game-end menus.

#include "platform/reflect/Role.h"

namespace hush {

class TouchMenuRole {
  HUSH_ROLE(TouchMenuRole)
  /// Opens the pause menu (the touch controls' pause key).
  virtual void LoadPauseMenu() = 0;
  virtual void LoadDeathMenu() = 0;
  virtual void LoadGameEndMenu() = 0;
};

}  // namespace hush
