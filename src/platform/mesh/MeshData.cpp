/*
 * Derives a mesh's box from its positions and checks its arrays for consistency. Neither runs by
 * itself: after positions change, bounds stay stale until recomputed.
 */
#include "platform/mesh/MeshData.h"

namespace hush {

void MeshData::RecalculateBounds() {
  if (positions.empty()) {
    bounds = {};
    return;
  }
  // Starting from a real vertex keeps the origin from stretching the box.
  Vec3 lo = positions[0], hi = positions[0];
  for (const Vec3& p : positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  bounds = Bounds::FromMinMax(lo, hi);
}

bool MeshData::IsValid() const {
  if (normals.size() != positions.size() || uvs.size() != positions.size()) return false;
  if (indices.size() % 3 != 0) return false;
  for (uint32_t i : indices) {
    if (i >= positions.size()) return false;
  }
  return true;
}

}  // namespace hush
