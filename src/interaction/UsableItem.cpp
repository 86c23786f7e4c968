/*
 * Counts down an item's uses: starting from 3, two calls of Use return true and the third destroys
 * the item.
 */
#include "interaction/UsableItem.h"

namespace hush {

bool UsableItem::Use() {
  PlayUse();
  if (useableCounter_ <= 0) return true;
  if (useableCounter_ == 1) {
    DestroyUsed();
    return false;
  }
  --useableCounter_;
  return true;
}

void UsableItem::UseUp() {
  PlayUse();
  DestroyUsed();
}

}  // namespace hush
