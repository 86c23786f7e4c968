#pragma once
// The reticle below the player.
// Implemented by the component of a later module; the player finds it by type and skips the
// call when nothing implements it.

namespace hush {

class ReticleHooks {
 public:
  virtual ~ReticleHooks() = default;
  /// The reticle's `_active` flag.
  virtual void SetReticleActive(bool active) = 0;
  virtual void HideReticle() = 0;
};

}  // namespace hush
