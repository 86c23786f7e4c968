#pragma once
// The player's gun as the event actions see it: how many cartridges it holds, and more of them.

#include "platform/reflect/Role.h"

namespace hush {

class AmmunitionRole {
  HUSH_ROLE(AmmunitionRole)
  /// Cartridges in the magazine plus the reserve.
  virtual int GetAmmo() const = 0;
  /// Adds `amount` cartridges to the reserve (a magazine still holding some is not topped up).
  virtual void AddAmmo(int amount) = 0;
};

}  // namespace hush
