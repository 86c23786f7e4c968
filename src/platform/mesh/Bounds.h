#pragma once
// An axis-aligned box: the world bounds of colliders and renderers, the local bounds of meshes.

#include "platform/base/Math.h"

namespace hush {

struct Bounds {
  /// Middle of the box.
  Vec3 center{0, 0, 0};
  /// Half the size along each axis; limit: >= 0.
  Vec3 extents{0, 0, 0};

  /// The box spanning two corners (any order).
  static Bounds FromMinMax(const Vec3& a, const Vec3& b) {
    const Vec3 lo = glm::min(a, b), hi = glm::max(a, b);
    return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
  }
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  /// Full size along each axis.
  Vec3 size() const { return extents * 2.0f; }
  /// True when `p` lies inside or on the box.
  bool Contains(const Vec3& p) const {
    const Vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
  }
  /// True when the two boxes overlap or touch.
  bool Intersects(const Bounds& o) const {
    const Vec3 d = glm::abs(o.center - center), r = extents + o.extents;
    return d.x <= r.x && d.y <= r.y && d.z <= r.z;
  }
  /// Grows the box to include `p`.
  void Encapsulate(const Vec3& p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }
};

}  // namespace hush
