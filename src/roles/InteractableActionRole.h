#pragma once
// An action component beside an Interactable (events, items, weapons, small interactables):
// run by the interactable when the player acts, at its row of interaction/ActionOrder.h.

#include "platform/reflect/Role.h"

namespace hush {

class InteractableActionRole {
  HUSH_ROLE(InteractableActionRole)
  virtual void Action() = 0;
};

}  // namespace hush
