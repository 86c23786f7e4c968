#pragma once
// An ammunition box (objAmmo) as the event that refills it sees it.

#include "platform/reflect/Role.h"

namespace hush {

class AmmoBoxRole {
  HUSH_ROLE(AmmoBoxRole)
  /// Cartridges the box gives when taken (`AmmunitionAmount`), >= 0.
  virtual void SetAmmunitionAmount(int amount) = 0;
};

}  // namespace hush
