#pragma once
// The reticle's sprite: its gaze-dwell speed.
// Implemented by the component of a later module; the player finds it by type and skips the
// call when nothing implements it.

namespace hush {

class ReticleSpriteHooks {
 public:
  virtual ~ReticleSpriteHooks() = default;
  virtual float speed() const = 0;
  virtual void SetSpeed(float speed) = 0;
};

}  // namespace hush
