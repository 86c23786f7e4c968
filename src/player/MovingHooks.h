#pragma once
// The scripted-movement component Moving: a pushed object makes its sound.
// Implemented by the component of a later module; the player finds it by type and skips the
// call when nothing implements it.

namespace hush {

class MovingHooks {
 public:
  virtual ~MovingHooks() = default;
  virtual void MakeSound() = 0;
};

}  // namespace hush
