#pragma once
// A box that gives the floor inside it another area when a surface bakes (a doorway, a
// patch the ghost keeps off), without adding geometry. Every surface whose bake the box
// overlaps paints it, wherever the box sits in the scene: a door need not be a child of the
// floor. The box is taken where its object stands at the time of the bake.

#include "platform/base/Math.h"
#include "platform/nav/NavAreas.h"
#include "platform/scene/Component.h"

namespace hush {

template <typename T>
class TypeBuilder;

class NavMeshModifierVolume : public Behaviour {
  HUSH_COMPONENT(NavMeshModifierVolume, Behaviour)
 public:
  static void Reflect(TypeBuilder<NavMeshModifierVolume>& t);
  /// Centre of the box in the object's local space.
  Vec3 center{0, 0, 0};
  /// Size of the box in the object's local space, units; limit: > 0 on every axis.
  Vec3 size{1, 1, 1};
  /// NavAreas number painted inside; "Not Walkable" (1) cuts the floor out.
  int area = NavAreas::kNotWalkable;

  /// The box in world space (at the object's pose now): its pose and half extents.
  Mat4 worldPose() const;
  Vec3 halfExtents() const { return glm::abs(size) * 0.5f; }
  /// Bounds of the box in world space now.
  void WorldBounds(Vec3& lo, Vec3& hi) const;
};

}  // namespace hush
