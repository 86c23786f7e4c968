#pragma once
// The player's hand (Hand) as the interaction controller and interactables see it: the one
// item carried visibly, presented, used, aimed or dropped.

#include <string_view>

#include "platform/reflect/Role.h"

namespace hush {

class GameObject;

class HandRole {
  HUSH_ROLE(HandRole)
  /// The hand holds an item.
  virtual bool CheckForItem() const = 0;
  /// The held item's object is named exactly `itemName`.
  virtual bool CheckForItemName(std::string_view itemName) const = 0;
  /// Presents the held item named `itemName` (it can unlock what is in focus).
  virtual void GrabItem(std::string_view itemName) = 0;
  /// Ends any presentation.
  virtual void ExitGrabItem() = 0;
  /// Throws the held item to the floor; false when the hand refuses.
  virtual bool DropItem(bool playSound) = 0;
  /// The hand holds something it can strike or shoot an enemy with.
  virtual bool CheckForGun() const = 0;
  /// Takes the aiming pose.
  virtual void AimEnemy() = 0;
  /// Strikes or shoots `enemy`, `distance` units away along the view; true when the enemy
  /// is hit.
  virtual bool Shoot(GameObject* enemy, float distance) = 0;
  /// Touch-button icon of the held item (2 grab, 3 crouch, 4 stand, other: the hand).
  virtual int GetItemIconNumber() const = 0;
  /// Uses the held item named `itemName` for an unlock; `useUp` destroys it.
  virtual void UseItem(std::string_view itemName, bool useUp) = 0;
};

}  // namespace hush
