#pragma once
// The reticle below the player: shown while the player has control.

#include "platform/reflect/Role.h"

namespace hush {

class ReticleRole {
  HUSH_ROLE(ReticleRole)
  /// The reticle's `_active` flag.
  virtual void SetReticleActive(bool active) = 0;
  virtual void HideReticle() = 0;
};

}  // namespace hush
