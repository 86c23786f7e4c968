#pragma once
// The navigation facility of an engine: the active mesh, queries on it, and the agents it
// steps after animation (root motion) each frame. Reach it as engine.System<NavigationSystem>().
//
// One mesh is active at a time: the one baked last by an enabled surface. Agents snap onto
// it, and move to the new one (replanning their paths) when a surface rebuilds.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/base/Math.h"
#include "platform/nav/NavMeshHit.h"
#include "platform/nav/NavMeshPath.h"
#include "platform/nav/NavMover.h"
#include "platform/nav/NavQuery.h"
#include "platform/scene/EngineSystem.h"
#include "platform/scene/Object.h"

namespace hush {

class NavMeshAgent;
class NavMeshData;
class NavMeshSurface;

/// Figures of the active mesh for dumps and tools.
struct NavSummary {
  /// False while no surface holds data.
  bool hasMesh = false;
  int polygons = 0;
  int tiles = 0;
  /// Bounds of the polygons, world units (zero without a mesh).
  Vec3 boundsMin{0}, boundsMax{0};
  /// Live surfaces and agents.
  int surfaces = 0;
  int agents = 0;
};

class NavigationSystem : public EngineSystem {
 public:
  explicit NavigationSystem(Engine& engine);
  ~NavigationSystem() override;
  int order() const override { return 300; }
  void OnAnimate(float dt) override;
  void Summarize(nlohmann::json& summary) const override;

  /// Nearest point of the active mesh within `maxDistance` units, on an area in `areaMask`
  /// (bits 1 << area; -1 for all). False when there is none (or no mesh).
  bool SamplePosition(const Vec3& pos, NavMeshHit& hit, float maxDistance, int areaMask) const;
  /// Plans a path on the active mesh; false when it is invalid.
  bool CalculatePath(const Vec3& from, const Vec3& to, int areaMask, NavMeshPath& path) const;
  /// Area number of "Walkable", "Not Walkable", "Jump" or "Door"; -1 for other names.
  static int GetAreaFromName(std::string_view name);
  /// Sets the filter flags of the active mesh's polygons of `area` that reach into the box
  /// [lo, hi] (a doorway as its door shuts or opens); returns how many. Until the next bake.
  int SetAreaFlags(const Vec3& lo, const Vec3& hi, int area, uint16_t flags);

  /// True while a mesh is active.
  bool hasMesh() const { return query_.bound(); }
  const NavQuery& query() const { return query_; }
  NavSummary Summary() const;
  /// Appends the active mesh's surface, three corners per triangle (the debug view).
  void AppendDebugTriangles(std::vector<Vec3>& out) const;
  /// Grows whenever the active mesh changes, so a debug view can cache its triangles.
  uint32_t meshVersion() const { return meshVersion_; }

  // Used by the components.
  void AddSurface(NavMeshSurface& s);
  void RemoveSurface(NavMeshSurface& s);
  /// A surface finished a bake: its mesh becomes the active one.
  void SurfaceBaked(NavMeshSurface& s);
  void AddAgent(NavMeshAgent& a);
  void RemoveAgent(NavMeshAgent& a);

 private:
  void Activate(std::shared_ptr<const NavMeshData> data);
  void Separate();

  std::vector<Ref<NavMeshSurface>> surfaces_;  // the last one baked is last
  std::vector<Ref<NavMeshAgent>> agents_;
  std::shared_ptr<const NavMeshData> active_;
  NavQuery query_;
  std::vector<NavNeighbour> all_;
  std::vector<NavNeighbour> others_;
  std::vector<NavMeshAgent*> live_;
  uint32_t meshVersion_ = 0;
};

}  // namespace hush
