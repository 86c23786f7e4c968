#pragma once
// A baked navigation mesh: owns the Detour mesh and remembers what it was baked for.

#include <memory>
#include <vector>

#include "platform/base/Math.h"
#include "platform/nav/NavBuildSettings.h"
#include "platform/nav/NavGraph.h"

class dtNavMesh;

namespace hush {

class NavMeshData {
 public:
  /// Takes ownership of a mesh made with dtAllocNavMesh.
  NavMeshData(dtNavMesh* mesh, const NavBuildSettings& settings);
  ~NavMeshData();
  NavMeshData(const NavMeshData&) = delete;
  NavMeshData& operator=(const NavMeshData&) = delete;

  dtNavMesh& mesh() const { return *mesh_; }
  /// What it was baked for (agent size, voxel size).
  const NavBuildSettings& settings() const { return settings_; }
  /// Polygons over every tile.
  int polygonCount() const { return polygons_; }
  /// Tiles that hold polygons.
  int tileCount() const { return tiles_; }
  /// Bounds of every polygon; min > max when the mesh is empty.
  const Vec3& boundsMin() const { return bmin_; }
  const Vec3& boundsMax() const { return bmax_; }
  bool empty() const { return polygons_ == 0; }
  /// Its polygon adjacency, for fast path queries.
  const NavGraph& graph() const { return *graph_; }
  /// Sets the filter flags of polygon `ref` in the mesh and its graph. Flags are run-time
  /// state (a door shut or opened); the baked shape stays as it is.
  void SetPolyFlags(uint32_t ref, uint16_t flags) const;
  /// Sets the flags of every polygon of `area` that reaches into the box [lo, hi]; returns
  /// how many there were.
  int SetAreaFlags(const Vec3& lo, const Vec3& hi, int area, uint16_t flags) const;

  /// Appends the mesh surface as triangles (three corners each, world units), for debug views.
  void AppendTriangles(std::vector<Vec3>& out) const;

 private:
  struct Free {
    void operator()(dtNavMesh* m) const;
  };
  std::unique_ptr<dtNavMesh, Free> mesh_;
  std::unique_ptr<NavGraph> graph_;
  NavBuildSettings settings_;
  int polygons_ = 0;
  int tiles_ = 0;
  Vec3 bmin_{1e30f};
  Vec3 bmax_{-1e30f};
};

}  // namespace hush
