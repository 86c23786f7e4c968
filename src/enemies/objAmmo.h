#pragma once
// An ammunition box: used, it hands its cartridges to the player's gun and goes away.

#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"
#include "roles/AmmoBoxRole.h"
#include "roles/InteractableActionRole.h"

namespace hush {

class objAmmo : public Behaviour, public InteractableActionRole, public AmmoBoxRole {
  HUSH_COMPONENT(objAmmo, Behaviour)
 public:
  static void Reflect(TypeBuilder<objAmmo>& t);

  /// Cartridges the box offers (the spawn event writes it).
  int AmmunitionAmount_ = 8;

  void Action() override;
  void SetAmmunitionAmount(int amount) override { AmmunitionAmount_ = amount < 0 ? 0 : amount; }
};

}  // namespace hush
