#include "platform/nav/NavQuery.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <limits>

#include "platform/nav/NavAreas.h"
#include "platform/nav/NavMeshData.h"

namespace hush {

namespace {
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;
}  // namespace

void NavQuery::Free::operator()(dtNavMeshQuery* q) const {
  dtFreeNavMeshQuery(q);
}

NavQuery::NavQuery(int maxNodes)
    : query_(dtAllocNavMeshQuery()), maxNodes_(std::clamp(maxNodes, 64, 65535)) {
  polys_.resize(kMaxPathPolys);
  straight_.resize(kMaxCorners * 3);
}

NavQuery::~NavQuery() = default;

void NavQuery::Bind(const NavMeshData* data) {
  data_ = nullptr;
  if (data && dtStatusSucceed(query_->init(&data->mesh(), maxNodes_))) data_ = data;
}

void NavQuery::MakeFilter(int areaMask, dtQueryFilter& filter) {
  filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
  filter.setExcludeFlags(0);
}

Vec3 NavQuery::snapExtents() const {
  if (!data_) return Vec3(1.0f);
  const NavBuildSettings& s = data_->settings();
  const float h = std::max(2.0f * s.agentRadius, 4.0f * s.cellSize);
  return Vec3(h, std::max(s.agentHeight, 4.0f * s.cellHeight), h);
}

uint32_t NavQuery::FindNearest(const Vec3& pos, const Vec3& halfExtents,
                               const dtQueryFilter& filter, Vec3& nearest) const {
  if (!data_) return 0;
  dtPolyRef ref = 0;
  float pt[3];
  if (dtStatusFailed(query_->findNearestPoly(&pos.x, &halfExtents.x, &filter, &ref, pt)) || !ref)
    return 0;
  nearest = Vec3(pt[0], pt[1], pt[2]);
  return ref;
}

bool NavQuery::SamplePosition(const Vec3& pos, float maxDistance, int areaMask,
                              NavMeshHit& hit) const {
  hit = NavMeshHit{};
  hit.position = pos;
  hit.distance = std::numeric_limits<float>::infinity();
  if (!data_ || !(maxDistance > 0)) return false;
  dtQueryFilter filter;
  MakeFilter(areaMask, filter);
  Vec3 nearest;
  const dtPolyRef ref = FindNearest(pos, Vec3(maxDistance), filter, nearest);
  if (!ref) return false;
  // The box search may find corners of the box farther than the radius.
  const float d = glm::distance(pos, nearest);
  if (d > maxDistance) return false;
  unsigned char area = 0;
  data_->mesh().getPolyArea(ref, &area);
  hit.position = nearest;
  hit.distance = d;
  hit.mask = 1 << area;
  hit.hit = true;
  return true;
}

NavMeshPathStatus NavQuery::CalculatePath(const Vec3& from, const Vec3& to, int areaMask,
                                          NavMeshPath& out) const {
  out.Clear();
  if (!data_) return out.status_;
  dtQueryFilter filter;
  MakeFilter(areaMask, filter);
  Vec3 start;
  const dtPolyRef startRef = FindNearest(from, snapExtents(), filter, start);
  if (!startRef) return out.status_;
  return CalculatePathFrom(startRef, start, to, filter, out);
}

NavMeshPathStatus NavQuery::CalculatePathFrom(uint32_t startRef, const Vec3& startPos,
                                              const Vec3& to, const dtQueryFilter& filter,
                                              NavMeshPath& out) const {
  out.Clear();
  if (!data_ || !startRef) return out.status_;
  Vec3 end;
  const dtPolyRef endRef = FindNearest(to, snapExtents(), filter, end);
  if (!endRef) return out.status_;

  int npolys = 0;
  const dtStatus st = query_->findPath(startRef, endRef, &startPos.x, &end.x, &filter,
                                       polys_.data(), &npolys, kMaxPathPolys);
  if (dtStatusFailed(st) || npolys == 0) return out.status_;
  const bool reached = polys_[static_cast<size_t>(npolys - 1)] == endRef;
  if (!reached) {
    // Head for the point of the last polygon closest to the goal.
    query_->closestPointOnPoly(polys_[static_cast<size_t>(npolys - 1)], &to.x, &end.x, nullptr);
  }

  int ncorners = 0;
  query_->findStraightPath(&startPos.x, &end.x, polys_.data(), npolys, straight_.data(), nullptr,
                           nullptr, &ncorners, kMaxCorners);
  out.corners_.reserve(static_cast<size_t>(ncorners));
  for (int i = 0; i < ncorners; ++i) {
    const float* c = &straight_[static_cast<size_t>(i) * 3];
    out.corners_.emplace_back(c[0], c[1], c[2]);
  }
  out.polys_.assign(polys_.begin(), polys_.begin() + npolys);
  out.target_ = end;
  out.status_ = reached && !dtStatusDetail(st, DT_PARTIAL_RESULT) ? NavMeshPathStatus::PathComplete
                                                                  : NavMeshPathStatus::PathPartial;
  return out.status_;
}

}  // namespace hush
