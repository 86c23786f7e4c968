/*
 * Measures a route by summing the distances between neighbouring corners (0 for fewer than two)
 * and resets it for reuse.
 */
#include "platform/nav/NavMeshPath.h"

namespace hush {

float NavMeshPath::length() const {
  float d = 0;
  for (size_t i = 1; i < corners_.size(); ++i) d += glm::distance(corners_[i - 1], corners_[i]);
  return d;
}

void NavMeshPath::Clear() {
  corners_.clear();
  polys_.clear();
  target_ = Vec3(0);
  status_ = NavMeshPathStatus::PathInvalid;
}

}  // namespace hush
