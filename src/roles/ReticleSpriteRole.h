#pragma once
// The reticle's sprite: its gaze-dwell speed, slowed for gaze control.

#include "platform/reflect/Role.h"

namespace hush {

class ReticleSpriteRole {
  HUSH_ROLE(ReticleSpriteRole)
  /// Dwell speed factor.
  virtual float speed() const = 0;
  virtual void SetSpeed(float speed) = 0;
};

}  // namespace hush
