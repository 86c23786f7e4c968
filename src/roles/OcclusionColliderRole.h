#pragma once
// Tag role: the player's occlusion collider, whose object the level start-up switches on.

#include "platform/reflect/Role.h"

namespace hush {

class OcclusionColliderRole {
  HUSH_ROLE(OcclusionColliderRole)
};

}  // namespace hush
