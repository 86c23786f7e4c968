#pragma once
// The player's gun (Gun) as an ammunition box sees it when it works out how much to offer,
// and as the player's hand sees it when the player acts on an enemy in focus.

#include "platform/reflect/Role.h"

namespace hush {

class GameObject;

class GunRole {
  HUSH_ROLE(GunRole)
  /// Cartridges the gun holds now, >= 0.
  virtual int GetAmmo() const = 0;
  /// The gun has been taken and is shown (`_Active`): the hand fires it.
  virtual bool IsActive() const = 0;
  /// Fires at `target` (the enemy in focus, may be null): true when a cartridge was spent;
  /// false during the cooldown or, with an empty click, when no cartridge is left.
  virtual bool FireAt(GameObject* target) = 0;
};

}  // namespace hush
