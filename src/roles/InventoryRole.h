#pragma once
// The player's inventory row as the interaction controller and interactables see it.

#include <string_view>

#include "platform/reflect/Role.h"

namespace hush {

class InventoryRole {
  HUSH_ROLE(InventoryRole)
  /// An item whose object is named exactly `itemName` is kept.
  virtual bool CheckForItemName(std::string_view itemName) const = 0;
  /// Presents the kept item named `itemName`.
  virtual void GrabItem(std::string_view itemName) = 0;
  /// Ends any presentation.
  virtual void ExitGrabItem() = 0;
  /// Uses the kept item named `itemName` for an unlock; `useUp` removes it.
  virtual void UseItem(std::string_view itemName, bool useUp) = 0;
};

}  // namespace hush
