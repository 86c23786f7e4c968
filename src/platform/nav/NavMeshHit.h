#pragma once
// The answer of a nearest-point query.

#include "platform/base/Math.h"

namespace hush {

struct NavMeshHit {
  /// The point on the mesh, world units (the query point when nothing was found).
  Vec3 position{0};
  /// Distance from the query point, units (infinity when nothing was found).
  float distance = 0;
  /// Mask bit of the polygon's area (0 when nothing was found).
  int mask = 0;
  /// True when a point was found.
  bool hit = false;
};

}  // namespace hush
