#pragma once
// A fader of a sprite in the world (the map symbols).

#include "platform/reflect/Role.h"

namespace hush {

class SpriteFadeRole {
  HUSH_ROLE(SpriteFadeRole)
  /// Fades the sprite to its maximum alpha.
  virtual void setMaxAlpha() = 0;
};

}  // namespace hush
