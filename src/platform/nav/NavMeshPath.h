#pragma once
// A planned route: its corners from start to end and whether it reaches the goal.

#include <cstdint>
#include <vector>

#include "platform/base/Math.h"

namespace hush {

/// Complete: ends at the goal. Partial: ends at the reachable point closest to it.
/// Invalid: no route (start or goal off the mesh, or no mesh).
enum class NavMeshPathStatus : int { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

class NavMeshPath {
 public:
  NavMeshPathStatus status() const { return status_; }
  /// Corner points, start first, world units.
  const std::vector<Vec3>& corners() const { return corners_; }
  /// Length along the corners, units.
  float length() const;
  /// Forgets the route (status Invalid); keeps the buffers' capacity.
  void Clear();

  // Filled by NavQuery; agents follow the polygons.
  std::vector<Vec3> corners_;
  std::vector<uint32_t> polys_;
  Vec3 target_{0};
  NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
};

}  // namespace hush
