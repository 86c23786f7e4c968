#pragma once
// Implemented by a component that takes an animator's root motion on its object instead of
// the transform (the navigation agent: velocity = displacement / frame time). Derive from
// it after the component base, so the component stays the first base.

#include "platform/base/Math.h"

namespace hush {

class RootMotionReceiver {
 public:
  virtual ~RootMotionReceiver() = default;
  /// This animation step's displacement (world units) and turn, over `dt` seconds of
  /// scaled time (may be 0 while the game is frozen).
  virtual void ApplyRootMotion(const Vec3& deltaPosition, const Quat& deltaRotation, float dt) = 0;
};

}  // namespace hush
