#pragma once
// The ghost's hearing, on the object tagged "Ghost": a noise at a world point draws her there.

#include "platform/base/Math.h"
#include "platform/reflect/Role.h"

namespace hush {

class GhostHearingRole {
  HUSH_ROLE(GhostHearingRole)
  virtual void SetFollowPosition(const Vec3& position) = 0;
};

}  // namespace hush
