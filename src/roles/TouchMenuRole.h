#pragma once
// The in-game touch menu among the player's children: the death and game-end menus.

#include "platform/reflect/Role.h"

namespace hush {

class TouchMenuRole {
  HUSH_ROLE(TouchMenuRole)
  virtual void LoadDeathMenu() = 0;
  virtual void LoadGameEndMenu() = 0;
};

}  // namespace hush
