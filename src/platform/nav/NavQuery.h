#pragma once
// Queries on one navigation mesh: nearest points and paths. Owns a Detour query and its
// buffers, so a query allocates nothing once warm. Paths are searched on the mesh's flat
// polygon graph with Detour's own cost model (same A*, same funnel), which runs several
// times faster than Detour's findPath + findStraightPath on a maze.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/Math.h"
#include "platform/nav/NavGraph.h"
#include "platform/nav/NavMeshHit.h"
#include "platform/nav/NavMeshPath.h"

class dtNavMeshQuery;
class dtQueryFilter;

namespace hush {

class NavMeshData;

class NavQuery {
 public:
  /// `maxNodes`: search nodes of one path query (limit: 64..65535) for meshes that only
  /// Detour can search (off-mesh links); the graph search has a node for every polygon.
  explicit NavQuery(int maxNodes = 4096);
  ~NavQuery();
  NavQuery(const NavQuery&) = delete;
  NavQuery& operator=(const NavQuery&) = delete;

  /// Points the queries at `data` (null: every query fails). The data must outlive the binding.
  void Bind(const NavMeshData* data);
  const NavMeshData* data() const { return data_; }
  bool bound() const { return data_ != nullptr; }

  /// Nearest point on a polygon of the areas in `areaMask` (bits 1 << area) within
  /// `maxDistance` units of `pos`. False (hit.hit false) when there is none.
  bool SamplePosition(const Vec3& pos, float maxDistance, int areaMask, NavMeshHit& hit) const;
  /// A path from `from` to `to` over the areas in `areaMask`; both ends are first moved to
  /// the mesh within the agent reach the mesh was baked for. Returns the status also
  /// stored in `out`.
  NavMeshPathStatus CalculatePath(const Vec3& from, const Vec3& to, int areaMask,
                                  NavMeshPath& out) const;
  /// Same, starting on a known polygon.
  NavMeshPathStatus CalculatePathFrom(uint32_t startRef, const Vec3& startPos, const Vec3& to,
                                      const dtQueryFilter& filter, NavMeshPath& out) const;
  /// Nearest polygon within `halfExtents` of `pos` (0 when none), and the point on it.
  uint32_t FindNearest(const Vec3& pos, const Vec3& halfExtents, const dtQueryFilter& filter,
                       Vec3& nearest) const;
  /// Half extents within which path ends and agents snap onto the mesh.
  Vec3 snapExtents() const;

  /// A filter that accepts the areas in `areaMask`.
  static void MakeFilter(int areaMask, dtQueryFilter& filter);
  dtNavMeshQuery& query() const { return *query_; }

  /// Detour's own findPath + findStraightPath, for comparison with the graph search.
  NavMeshPathStatus CalculatePathDetour(uint32_t startRef, const Vec3& startPos, const Vec3& to,
                                        const dtQueryFilter& filter, NavMeshPath& out) const;

 private:
  // One A* node: a polygon entered from one tile side (as Detour keeps them).
  struct Node {
    Vec3 pos{0};
    float cost = 0, total = 0;
    uint32_t parent = 0;  // node index, kNoNode at the start
    uint32_t poly = 0;
    uint32_t stamp = 0;  // query that last touched it; older means untouched
    int32_t heap = -1;
    uint8_t flags = 0;
  };
  // Polygon indices from start to end (at most the path buffer); `complete` when it ends
  // on `end`.
  int SearchPolys(uint32_t start, uint32_t end, const Vec3& startPos, const Vec3& endPos,
                  const dtQueryFilter& filter, bool& complete) const;
  // Corners along the polygons of route_[0..n): Detour's funnel, on the graph's portals.
  // `cut` when the corner buffer filled before the end.
  bool StraightPath(int n, const Vec3& startPos, const Vec3& endPos, std::vector<Vec3>& corners,
                    bool& cut) const;
  void HeapPush(uint32_t node) const;
  uint32_t HeapPop() const;
  void BubbleUp(int i, uint32_t node) const;
  void TrickleDown(int i, uint32_t node) const;

  struct Free {
    void operator()(dtNavMeshQuery* q) const;
  };
  std::unique_ptr<dtNavMeshQuery, Free> query_;
  const NavMeshData* data_ = nullptr;
  int maxNodes_;
  mutable std::vector<uint32_t> polys_;
  mutable std::vector<float> straight_;
  mutable std::vector<unsigned char> straightFlags_;
  mutable std::vector<Node> nodes_;
  mutable std::vector<uint32_t> heap_;
  mutable std::vector<uint32_t> route_;  // graph polygon indices of the last search
  mutable std::vector<const NavGraph::Edge*> portals_;
  mutable int heapSize_ = 0;
  mutable uint32_t stamp_ = 0;
};

}  // namespace hush
