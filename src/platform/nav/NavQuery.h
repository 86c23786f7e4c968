#pragma once
// Queries on one navigation mesh: nearest points and paths. Owns a Detour query and its
// buffers, so a query allocates nothing once warm.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/Math.h"
#include "platform/nav/NavMeshHit.h"
#include "platform/nav/NavMeshPath.h"

class dtNavMeshQuery;
class dtQueryFilter;

namespace hush {

class NavMeshData;

class NavQuery {
 public:
  /// `maxNodes`: search nodes of one path query (limit: 64..65535).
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

 private:
  struct Free {
    void operator()(dtNavMeshQuery* q) const;
  };
  std::unique_ptr<dtNavMeshQuery, Free> query_;
  const NavMeshData* data_ = nullptr;
  int maxNodes_;
  mutable std::vector<uint32_t> polys_;
  mutable std::vector<float> straight_;
};

}  // namespace hush
