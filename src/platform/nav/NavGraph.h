#pragma once
// The polygon adjacency of a baked mesh in flat arrays: what a path search and the funnel
// read, without decoding Detour refs or walking its link lists for every step.

#include <cstdint>
#include <vector>

#include "platform/base/Math.h"

class dtNavMesh;

namespace hush {

class NavGraph {
 public:
  /// One polygon: its Detour ref, filter flags, area and outgoing edges.
  struct Poly {
    uint32_t ref = 0;
    uint32_t firstEdge = 0;  // into edges()
    uint16_t edgeCount = 0;
    uint16_t flags = 0;
    uint8_t area = 0;
    uint8_t nodeStates = 1;  // search nodes it needs: one per tile side it is entered from
    uint32_t firstNode = 0;  // its first search node
  };
  /// A link to a neighbour, with the shared portal as seen from the polygon it leaves.
  struct Edge {
    uint32_t to = 0;    // polygon index
    uint8_t state = 0;  // search node state of `to` reached over this edge
    Vec3 left{0}, right{0}, mid{0};
  };

  /// Reads every ground polygon of `mesh`. Meshes with off-mesh links are not graphed
  /// (usable() false), so their queries stay with Detour.
  explicit NavGraph(const dtNavMesh& mesh);

  /// True when the graph covers the mesh.
  bool usable() const { return usable_; }
  const std::vector<Poly>& polys() const { return polys_; }
  const std::vector<Edge>& edges() const { return edges_; }
  /// Search nodes over every polygon and state.
  uint32_t nodeCount() const { return nodeCount_; }
  /// Polygon index of a Detour ref; -1 when the ref is not a polygon of this mesh.
  int IndexOf(uint32_t ref) const;
  /// The edge from polygon `from` to polygon `to`, or null when they do not touch.
  const Edge* FindEdge(uint32_t from, uint32_t to) const;
  /// Changes the filter flags of polygon `index` (a door shut or opened).
  void SetFlags(int index, uint16_t flags) { polys_[static_cast<size_t>(index)].flags = flags; }

 private:
  const dtNavMesh& mesh_;
  std::vector<Poly> polys_;
  std::vector<Edge> edges_;
  std::vector<uint32_t> tileBase_;  // first polygon index of each tile slot
  uint32_t nodeCount_ = 0;
  bool usable_ = true;
};

}  // namespace hush
