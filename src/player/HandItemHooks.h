#pragma once
// An item-in-hand component under "Shoulder".
// Implemented by the component of a later module; the player finds it by type and skips the
// call when nothing implements it.

namespace hush {

class HandItemHooks {
 public:
  virtual ~HandItemHooks() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
};

}  // namespace hush
