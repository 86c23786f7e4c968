#pragma once
// The player's gun as an ammunition box that is taken sees it: somewhere to put cartridges.
// (How many it holds is GunRole's.)

#include "platform/reflect/Role.h"

namespace hush {

class AmmunitionRole {
  HUSH_ROLE(AmmunitionRole)
  /// Adds `amount` cartridges to the reserve (a magazine still holding some is not topped up).
  virtual void AddAmmo(int amount) = 0;
};

}  // namespace hush
