#pragma once
// Bakes the navigation mesh from the scene: the colliders (or render meshes) of the objects
// it collects, on the chosen layers, for one agent size. BuildNavMesh runs as a routine on
// the surface that bakes a few tiles per frame; the old mesh serves every agent until the
// new one is done and replaces it.

#include <memory>
#include <vector>

#include "platform/base/Math.h"
#include "platform/nav/NavBuildSettings.h"
#include "platform/nav/NavGeometry.h"
#include "platform/scene/Component.h"

namespace hush {

class NavMeshData;
template <typename T>
class TypeBuilder;

/// Which objects a surface bakes.
enum class CollectObjects : int { All = 0, Volume = 1, Children = 2 };
/// What geometry of those objects it bakes.
enum class NavGeometrySource : int { RenderMeshes = 0, PhysicsColliders = 1 };

class NavMeshSurface : public Behaviour {
  HUSH_COMPONENT(NavMeshSurface, Behaviour)
 public:
  NavMeshSurface();
  ~NavMeshSurface() override;
  static void Reflect(TypeBuilder<NavMeshSurface>& t);

  /// Agent the mesh is baked for: radius and height (units), highest step (units),
  /// steepest slope (degrees, 0..89).
  float agentRadius = 0.4f;
  float agentHeight = 1.8f;
  float agentClimb = 0.4f;
  float agentSlope = 45.0f;
  /// All objects of the loaded scenes, those inside the box `center`/`size` (in the surface's
  /// space), or the surface's object and its children.
  CollectObjects collectObjects = CollectObjects::All;
  /// Volume centre and size, surface-local units.
  Vec3 center{0, 2, 0};
  Vec3 size{10, 4, 10};
  /// Layers collected (bits 1 << layer; -1 for all).
  int layerMask = -1;
  NavGeometrySource useGeometry = NavGeometrySource::PhysicsColliders;
  /// Area of collected geometry without a NavMeshModifier.
  int defaultArea = 0;
  /// Voxel size, units; 0 picks a third of the agent radius.
  float voxelSize = 0.0f;
  /// Tile edge in voxels (16..1024).
  int tileSize = 128;
  /// Tiles baked per frame by BuildNavMesh (limit: >= 1).
  int tilesPerFrame = 2;
  /// Starts BuildNavMesh when the surface starts.
  bool buildOnStart = false;

  /// Starts a bake (bindable); a bake in progress is restarted. Await the handle to wait for
  /// it; an inactive surface bakes at once instead.
  RoutineHandle BuildNavMesh();
  /// Bakes at once, within this call.
  void BuildNavMeshNow();
  /// Bakes from a ready triangle soup instead of the scene, at once.
  void BuildFromGeometry(NavGeometry geometry);
  /// True once a bake finished (an empty scene gives an empty mesh).
  bool HasData() const { return data_ != nullptr; }
  /// The last baked mesh, or null.
  const std::shared_ptr<const NavMeshData>& navMeshData() const { return data_; }
  /// Drops the mesh; agents lose it unless another surface has one.
  void RemoveData();
  /// True while BuildNavMesh is baking.
  bool building() const { return bake_.running(); }

  /// The geometry the next bake would use.
  NavGeometry CollectGeometry() const;
  /// The bake settings from the fields, clamped into their limits.
  NavBuildSettings buildSettings() const;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine BakeRoutine();
  void Install(std::unique_ptr<NavMeshData> data);
  bool ClipBox(Vec3& bmin, Vec3& bmax) const;

  std::shared_ptr<const NavMeshData> data_;
  RoutineHandle bake_;
  // Mirrored for the dump.
  bool hasData_ = false;
  int polygonCount_ = 0;
};

}  // namespace hush
