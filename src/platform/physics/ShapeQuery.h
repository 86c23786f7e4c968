#pragma once
// Exact ray and sphere tests against one collider's posed shape, for the world's queries.
// Physics sources only.

#include "platform/base/Math.h"

class btBvhTriangleMeshShape;

namespace hush {

class Collider;

class ShapeQuery {
 public:
  /// Ray from `origin` along unit `dir`, up to `maxDistance`. False when it misses or starts
  /// inside the shape; else the entry distance and outward normal.
  static bool Ray(const Collider& c, const Vec3& origin, const Vec3& dir, float maxDistance,
                  float& distance, Vec3& normal);
  /// True when the sphere touches or overlaps the shape.
  static bool Sphere(const Collider& c, const Vec3& center, float radius);

 private:
  static const btBvhTriangleMeshShape* TriangleShape(const Collider& c);
};

}  // namespace hush
