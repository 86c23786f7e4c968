#pragma once
// The navigation queries as the game code spells them: NavMesh::SamplePosition(engine, ...).
// Each forwards to the engine's NavigationSystem.

#include <string_view>

#include "platform/nav/NavAreas.h"
#include "platform/nav/NavMeshHit.h"
#include "platform/nav/NavMeshPath.h"

namespace hush {

class Engine;

class NavMesh {
 public:
  /// Mask accepting every area.
  static constexpr int AllAreas = NavAreas::kAllAreas;
  /// Nearest point on the mesh within `maxDistance` units on an area in `areaMask`.
  static bool SamplePosition(Engine& engine, const Vec3& pos, NavMeshHit& hit, float maxDistance,
                             int areaMask);
  /// A path between two points; false when it is invalid.
  static bool CalculatePath(Engine& engine, const Vec3& from, const Vec3& to, int areaMask,
                            NavMeshPath& path);
  /// Area number of "Walkable", "Not Walkable" or "Jump"; -1 for other names.
  static int GetAreaFromName(std::string_view name) { return NavAreas::FromName(name); }
};

}  // namespace hush
