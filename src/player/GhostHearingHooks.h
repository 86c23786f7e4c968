#pragma once
// The ghost's hearing: a noise at a world point draws her there.
// Implemented by the component of a later module; the player finds it by type and skips the
// call when nothing implements it.

#include "platform/base/Math.h"

namespace hush {

class GhostHearingHooks {
 public:
  virtual ~GhostHearingHooks() = default;
  virtual void SetFollowPosition(const Vec3& position) = 0;
};

}  // namespace hush
