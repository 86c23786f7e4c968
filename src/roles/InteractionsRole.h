#pragma once
// The interaction controller among the player's children, as the control set-up sees it.

#include "platform/reflect/Role.h"

namespace hush {

class InteractionsRole {
  HUSH_ROLE(InteractionsRole)
  /// Control mode 0..5.
  virtual int inputMode() const = 0;
  virtual void SetInputMode(int mode) = 0;
  /// Reach of the focus ray, units.
  virtual float interactionDistance() const = 0;
  virtual void SetInteractionDistance(float d) = 0;
  /// Key code of the action key (a KeyCode value; E in developer mode).
  virtual void SetActionKey(int keyCode) = 0;
  /// The action on what is in focus (the touch controls' action button calls it).
  virtual void Action() = 0;
};

}  // namespace hush
