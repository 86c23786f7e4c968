#pragma once
// Changes how a surface bakes the geometry of its object (and, by default, its children):
// marks it not walkable (the default), gives it another area, or leaves it out.

#include "platform/nav/NavAreas.h"
#include "platform/scene/Component.h"

namespace hush {

template <typename T>
class TypeBuilder;

class NavMeshModifier : public Behaviour {
  HUSH_COMPONENT(NavMeshModifier, Behaviour)
 public:
  static void Reflect(TypeBuilder<NavMeshModifier>& t);

  /// Bake the geometry as `area` instead of the surface's default area.
  bool overrideArea = true;
  /// NavAreas number; "Not Walkable" (1) blocks without carrying polygons.
  int area = NavAreas::kNotWalkable;
  /// Leave the geometry out of the bake altogether.
  bool ignoreFromBuild = false;
  /// Also applies to the objects below it (a nearer modifier wins).
  bool applyToChildren = true;
};

}  // namespace hush
