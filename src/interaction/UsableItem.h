#pragma once
// What the items carried in the hand and in the belt share: a number of uses that each unlock
// counts down. The last use, or one that uses the item up, destroys it.

#include "platform/scene/Component.h"

namespace hush {

class UsableItem : public Behaviour {
  HUSH_COMPONENT(UsableItem, Behaviour)
 public:
  /// Uses left; 0 or less: unlimited.
  int useableCounter_ = 1;

  /// Used for an unlock; true when the item stays, false when this was its last use.
  bool Use();
  /// Used up whatever uses are left: destroyed.
  void UseUp();

 protected:
  /// Plays the item's "Use" animation.
  virtual void PlayUse() = 0;
  /// Takes the item out of play; it is destroyed once its animation and fade have run.
  virtual void DestroyUsed() = 0;
};

}  // namespace hush
