#pragma once
// A body that sounds when the player's capsule pushes it (the scripted-movement Moving).

#include "platform/reflect/Role.h"

namespace hush {

class PushSoundRole {
  HUSH_ROLE(PushSoundRole)
  virtual void MakeSound() = 0;
};

}  // namespace hush
