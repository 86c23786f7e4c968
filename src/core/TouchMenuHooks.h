#pragma once
// The in-game touch menu among the player's children.
// Implemented by the component of a later module; core finds it with GetComponent<TouchMenuHooks>()
// and skips the call when nothing implements it.

namespace hush {

class TouchMenuHooks {
 public:
  virtual ~TouchMenuHooks() = default;
  virtual void LoadDeathMenu() = 0;
  virtual void LoadGameEndMenu() = 0;
};

}  // namespace hush
