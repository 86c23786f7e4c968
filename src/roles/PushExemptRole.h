#pragma once
// Tag role: a body the player's capsule never pushes (one under fall recovery, GlitchCheck).

#include "platform/reflect/Role.h"

namespace hush {

class PushExemptRole {
  HUSH_ROLE(PushExemptRole)
};

}  // namespace hush
