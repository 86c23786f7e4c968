#pragma once
// The player's gun (Gun) as an ammunition box sees it when it works out how much to offer.

#include "platform/reflect/Role.h"

namespace hush {

class GunRole {
  HUSH_ROLE(GunRole)
  /// Cartridges the gun holds now, >= 0.
  virtual int GetAmmo() const = 0;
};

}  // namespace hush
