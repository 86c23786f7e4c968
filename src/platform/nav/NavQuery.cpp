/*
 * Plans paths on a baked mesh: snaps the ends to polygons, finds a polygon route, then pulls it
 * straight into corners. Bind comes first; without data the queries find nothing. With a usable
 * graph, CalculatePathFrom runs SearchPolys and feeds its route_ to StraightPath; otherwise
 * CalculatePathDetour leaves both stages to Detour. Search nodes, heap and buffers are members
 * that const methods overwrite, so one NavQuery can serve only one call at a time.
 */
#include "platform/nav/NavQuery.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/nav/NavAreas.h"
#include "platform/nav/NavMeshData.h"

namespace hush {

namespace {
constexpr int kMaxPathPolys = 1024;
constexpr int kMaxCorners = 256;
// Marks the start node, which has no parent, and so ends the walk back along a route.
constexpr uint32_t kNoNode = 0xffffffffu;
// A node with neither bit has not been reached in the current search.
constexpr uint8_t kOpen = 1, kClosed = 2;
// Detour's heuristic scale: a hair under the distance, so the search stays admissible.
constexpr float kHeuristicScale = 0.999f;

float Dist(const Vec3& a, const Vec3& b) {
  return dtVdist(&a.x, &b.x);
}
}  // namespace

// Detour allocated the query with its own allocator, so Detour has to free it.
void NavQuery::Free::operator()(dtNavMeshQuery* q) const {
  dtFreeNavMeshQuery(q);
}

// The upper bound is what Detour's 16-bit node indices can address; init fails above it.
NavQuery::NavQuery(int maxNodes)
    : query_(dtAllocNavMeshQuery()), maxNodes_(std::clamp(maxNodes, 64, 65535)) {
  polys_.resize(kMaxPathPolys);
  straight_.resize(kMaxCorners * 3);
  straightFlags_.resize(kMaxCorners);
}

NavQuery::~NavQuery() = default;

// Keeps a plain pointer, so the data must outlive the binding; null unbinds. data_ is set only
// once init succeeds, and an empty nodes_ is what later sends planning to Detour.
void NavQuery::Bind(const NavMeshData* data) {
  data_ = nullptr;
  nodes_.clear();
  if (data && dtStatusSucceed(query_->init(&data->mesh(), maxNodes_))) data_ = data;
  if (data_ && data_->graph().usable()) {
    nodes_.assign(data_->graph().nodeCount(), Node{});
    // As large as nodes_, because a node sits in the heap at most once.
    heap_.assign(data_->graph().nodeCount(), 0);
    route_.resize(kMaxPathPolys);
    portals_.resize(kMaxPathPolys);
    stamp_ = 0;
  }
}

void NavQuery::MakeFilter(int areaMask, dtQueryFilter& filter) {
  // Treats polygon flags as area bits, so a polygon passes when it shares a bit with the mask.
  // Areas 0 to 15 fit; a mask of -1 becomes 0xffff and admits them all.
  filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
  filter.setExcludeFlags(0);
}

Vec3 NavQuery::snapExtents() const {
  if (!data_) return Vec3(1.0f);
  const NavBuildSettings& s = data_->settings();
  // At least four cells, so a thin agent on a coarse mesh still finds a polygon: radius 0.4 with
  // cells of 0.1 gives 0.8, with cells of 0.3 it gives 1.2.
  const float h = std::max(2.0f * s.agentRadius, 4.0f * s.cellSize);
  return Vec3(h, std::max(s.agentHeight, 4.0f * s.cellHeight), h);
}

uint32_t NavQuery::FindNearest(const Vec3& pos, const Vec3& halfExtents,
                               const dtQueryFilter& filter, Vec3& nearest) const {
  if (!data_) return 0;
  dtPolyRef ref = 0;
  float pt[3];
  // The search succeeds with a zero ref when the box holds no matching polygon, so both are
  // tested. `nearest` is written only on a hit.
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
  // Written as a negation so that NaN is refused along with zero and negative distances.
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
  // The area as a mask bit, in the form areaMask uses: area 3 gives 8.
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
  // The path begins at the snapped point, not at `from`, so the start lies on the polygon the
  // search leaves from.
  const dtPolyRef startRef = FindNearest(from, snapExtents(), filter, start);
  if (!startRef) return out.status_;
  return CalculatePathFrom(startRef, start, to, filter, out);
}

NavMeshPathStatus NavQuery::CalculatePathFrom(uint32_t startRef, const Vec3& startPos,
                                              const Vec3& to, const dtQueryFilter& filter,
                                              NavMeshPath& out) const {
  out.Clear();
  // One NaN or infinity makes the whole sum non-finite, so a single test covers three coordinates.
  if (!data_ || !startRef || !std::isfinite(startPos.x + startPos.y + startPos.z) ||
      !std::isfinite(to.x + to.y + to.z))
    return out.status_;
  if (nodes_.empty()) return CalculatePathDetour(startRef, startPos, to, filter, out);
  const NavGraph& graph = data_->graph();
  Vec3 end;
  const dtPolyRef endRef = FindNearest(to, snapExtents(), filter, end);
  if (!endRef) return out.status_;
  const int start = graph.IndexOf(startRef), goal = graph.IndexOf(endRef);
  if (start < 0 || goal < 0) return out.status_;

  bool complete = false;
  const int n = SearchPolys(static_cast<uint32_t>(start), static_cast<uint32_t>(goal), startPos,
                            end, filter, complete);
  if (!complete) {
    // Head for the point of the last polygon closest to the goal.
    query_->closestPointOnPoly(graph.polys()[route_[static_cast<size_t>(n - 1)]].ref, &to.x, &end.x,
                               nullptr);
  }
  bool cut = false;
  // A failure can leave some corners behind, hence the clear. polys_ and target_ are written only
  // after this succeeds.
  if (!StraightPath(n, startPos, end, out.corners_, cut)) {
    out.corners_.clear();
    return out.status_;
  }
  out.polys_.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    out.polys_[static_cast<size_t>(i)] = graph.polys()[route_[static_cast<size_t>(i)]].ref;
  out.target_ = end;
  // Corners that stop short of the goal make a partial path, however far the search got.
  out.status_ = complete && !cut ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
  return out.status_;
}

// Shifts costlier parents down and drops the node into the gap. Each move also updates the node's
// heap index, which SearchPolys needs to find an open node whose cost fell.
void NavQuery::BubbleUp(int i, uint32_t node) const {
  const float total = nodes_[node].total;
  int parent = (i - 1) / 2;
  while (i > 0 && nodes_[heap_[static_cast<size_t>(parent)]].total > total) {
    heap_[static_cast<size_t>(i)] = heap_[static_cast<size_t>(parent)];
    nodes_[heap_[static_cast<size_t>(i)]].heap = i;
    i = parent;
    parent = (i - 1) / 2;
  }
  heap_[static_cast<size_t>(i)] = node;
  nodes_[node].heap = i;
}

// Moves the gap to the bottom along the cheaper children without looking at the node's own cost,
// then lets BubbleUp lift the node to its place.
void NavQuery::TrickleDown(int i, uint32_t node) const {
  int child = i * 2 + 1;
  while (child < heapSize_) {
    if (child + 1 < heapSize_ && nodes_[heap_[static_cast<size_t>(child)]].total >
                                     nodes_[heap_[static_cast<size_t>(child + 1)]].total)
      ++child;
    heap_[static_cast<size_t>(i)] = heap_[static_cast<size_t>(child)];
    nodes_[heap_[static_cast<size_t>(i)]].heap = i;
    i = child;
    child = i * 2 + 1;
  }
  BubbleUp(i, node);
}

void NavQuery::HeapPush(uint32_t node) const {
  ++heapSize_;
  BubbleUp(heapSize_ - 1, node);
}

uint32_t NavQuery::HeapPop() const {
  const uint32_t top = heap_[0];
  --heapSize_;
  // After the decrement, this index holds the former last entry, which has to be placed again from
  // the root.
  if (heapSize_ > 0) TrickleDown(0, heap_[static_cast<size_t>(heapSize_)]);
  nodes_[top].heap = -1;
  return top;
}

// A* over the graph's nodes. Fills route_ with polygon indices, start first, and returns their
// count, at least 1. If the goal cannot be reached, the route leads to the node that came nearest
// to it and `complete` is false.
int NavQuery::SearchPolys(uint32_t start, uint32_t end, const Vec3& startPos, const Vec3& endPos,
                          const dtQueryFilter& filter, bool& complete) const {
  const NavGraph& graph = data_->graph();
  const std::vector<NavGraph::Poly>& polys = graph.polys();
  const std::vector<NavGraph::Edge>& edges = graph.edges();
  complete = true;
  if (start == end) {
    route_[0] = start;
    return 1;
  }
  // A new stamp makes old nodes count as unvisited without clearing them. When the counter wraps
  // to 0 they are cleared once, or stamps from long ago could match again.
  if (++stamp_ == 0) {
    for (Node& node : nodes_) node.stamp = 0;
    stamp_ = 1;
  }
  float areaCost[DT_MAX_AREAS];
  for (int a = 0; a < DT_MAX_AREAS; ++a) areaCost[a] = filter.getAreaCost(a);
  const unsigned short include = filter.getIncludeFlags(), exclude = filter.getExcludeFlags();

  heapSize_ = 0;
  const uint32_t first = polys[start].firstNode;
  Node& s = nodes_[first];
  s.pos = startPos;
  s.cost = 0;
  s.total = Dist(startPos, endPos) * kHeuristicScale;
  s.parent = kNoNode;
  s.poly = start;
  s.stamp = stamp_;
  s.flags = kOpen;
  HeapPush(first);
  uint32_t lastBest = first;
  float lastBestCost = s.total;

  while (heapSize_ > 0) {
    const uint32_t bi = HeapPop();
    Node& best = nodes_[bi];
    best.flags = static_cast<uint8_t>((best.flags & ~kOpen) | kClosed);
    // Stops when the goal is taken from the heap, not when it is first reached, since a cheaper
    // way in may still turn up before that.
    if (best.poly == end) {
      lastBest = bi;
      break;
    }
    const NavGraph::Poly& bp = polys[best.poly];
    const uint32_t parentPoly = best.parent != kNoNode ? nodes_[best.parent].poly : kNoNode;
    const float stepCost = areaCost[bp.area];
    for (uint32_t ei = bp.firstEdge; ei < bp.firstEdge + bp.edgeCount; ++ei) {
      const NavGraph::Edge& e = edges[ei];
      if (e.to == parentPoly) continue;
      const NavGraph::Poly& np = polys[e.to];
      if (!(np.flags & include) || (np.flags & exclude)) continue;
      // A polygon can own several nodes; the edge's state picks one, so different ways in keep
      // their own position and cost.
      const uint32_t ni = np.firstNode + e.state;
      Node& nb = nodes_[ni];
      if (nb.stamp != stamp_) {
        nb.stamp = stamp_;
        nb.flags = 0;
        nb.poly = e.to;
        nb.heap = -1;
      }
      // A node keeps the portal it was first reached through as its position.
      if (nb.flags == 0) nb.pos = e.mid;
      float cost, heuristic;
      if (e.to == end) {
        // The last polygon also pays for the leg to the goal, so its total is exact. With 10
        // spent, 4 to the portal at area cost 1 and 2 beyond it at cost 3, it is 10 + 4 + 6 = 20.
        cost = best.cost + Dist(best.pos, nb.pos) * stepCost +
               Dist(nb.pos, endPos) * areaCost[np.area];
        heuristic = 0;
      } else {
        cost = best.cost + Dist(best.pos, nb.pos) * stepCost;
        heuristic = Dist(nb.pos, endPos) * kHeuristicScale;
      }
      const float total = cost + heuristic;
      // Only a cheaper way replaces a known one. A closed node that gets cheaper is reopened and
      // pushed again.
      if ((nb.flags & (kOpen | kClosed)) && total >= nb.total) continue;
      nb.parent = bi;
      nb.flags = static_cast<uint8_t>(nb.flags & ~kClosed);
      nb.cost = cost;
      nb.total = total;
      if (nb.flags & kOpen) {
        // The total has only fallen, so moving up is enough to restore the heap order.
        BubbleUp(nb.heap, ni);
      } else {
        nb.flags |= kOpen;
        HeapPush(ni);
      }
      // Remembers the node with the smallest estimate to the goal as the fallback if the goal is
      // never reached.
      if (heuristic < lastBestCost) {
        lastBestCost = heuristic;
        lastBest = ni;
      }
    }
  }
  complete = nodes_[lastBest].poly == end;

  // Keep the start of an over-long route, as Detour does.
  int length = 0;
  for (uint32_t k = lastBest; k != kNoNode; k = nodes_[k].parent) ++length;
  uint32_t k = lastBest;
  // The parent chain runs from the far end, so the surplus is skipped there: of 1030 polygons the
  // last 6 go and the first 1024 stay.
  for (int skip = length - kMaxPathPolys; skip > 0; --skip) k = nodes_[k].parent;
  const int n = std::min(length, kMaxPathPolys);
  for (int i = n - 1; i >= 0; --i, k = nodes_[k].parent)
    route_[static_cast<size_t>(i)] = nodes_[k].poly;
  if (length > kMaxPathPolys) complete = false;
  return n;
}

// Funnel over the portals between the route's polygons: keeps the widest view from the apex and
// adds a corner where one side crosses the other. Returns false when an end point or a shared edge
// cannot be found; a full buffer is still a success, reported through `cut`.
bool NavQuery::StraightPath(int n, const Vec3& startPos, const Vec3& endPos,
                            std::vector<Vec3>& corners, bool& cut) const {
  const NavGraph& graph = data_->graph();
  const std::vector<NavGraph::Poly>& polys = graph.polys();
  corners.clear();
  Vec3 start, end;
  if (dtStatusFailed(
          query_->closestPointOnPolyBoundary(polys[route_[0]].ref, &startPos.x, &start.x)) ||
      dtStatusFailed(query_->closestPointOnPolyBoundary(
          polys[route_[static_cast<size_t>(n - 1)]].ref, &endPos.x, &end.x)))
    return false;
  for (int i = 0; i + 1 < n; ++i) {
    portals_[static_cast<size_t>(i)] =
        graph.FindEdge(route_[static_cast<size_t>(i)], route_[static_cast<size_t>(i + 1)]);
    if (!portals_[static_cast<size_t>(i)]) return false;
  }

  // Appends unless it repeats the last corner; false once the buffer is full.
  auto append = [&corners](const Vec3& p) {
    if (!corners.empty() && dtVequal(&corners.back().x, &p.x)) return true;
    corners.push_back(p);
    return static_cast<int>(corners.size()) < kMaxCorners;
  };
  // The buffer filled up: cut unless the last corner is the end itself.
  auto full = [&] {
    cut = !dtVequal(&corners.back().x, &end.x);
    return true;
  };
  if (!append(start)) return full();
  if (n > 1) {
    // The funnel starts closed on the start point; the dtVequal tests below let the first portal
    // open it.
    Vec3 apex = start, portalLeft = start, portalRight = start;
    int apexIndex = 0, leftIndex = 0, rightIndex = 0;
    for (int i = 0; i < n; ++i) {
      Vec3 left, right;
      if (i + 1 < n) {
        left = portals_[static_cast<size_t>(i)]->left;
        right = portals_[static_cast<size_t>(i)]->right;
        // Starting right on the first portal: step over it.
        if (i == 0) {
          float t;
          if (dtDistancePtSegSqr2D(&apex.x, &left.x, &right.x, t) < dtSqr(0.001f)) continue;
        }
      } else {
        // The goal acts as a last portal of zero width, which makes the funnel close on it.
        left = right = end;
      }
      // Takes the new right side only if it narrows the funnel. If it has crossed the left side,
      // the path must bend at the left corner, which becomes the next apex.
      if (dtTriArea2D(&apex.x, &portalRight.x, &right.x) <= 0.0f) {
        if (dtVequal(&apex.x, &portalRight.x) ||
            dtTriArea2D(&apex.x, &portalLeft.x, &right.x) > 0.0f) {
          portalRight = right;
          rightIndex = i;
        } else {
          apex = portalLeft;
          apexIndex = leftIndex;
          if (!append(apex)) return full();
          portalLeft = portalRight = apex;
          leftIndex = rightIndex = apexIndex;
          // Goes back to the portal that set the new apex, and the loop's increment resumes after
          // it: an apex from portal 3 found at i = 7 continues with 4.
          i = apexIndex;
          continue;
        }
      }
      // The same test mirrored for the left side, bending at the right corner.
      if (dtTriArea2D(&apex.x, &portalLeft.x, &left.x) >= 0.0f) {
        if (dtVequal(&apex.x, &portalLeft.x) ||
            dtTriArea2D(&apex.x, &portalRight.x, &left.x) < 0.0f) {
          portalLeft = left;
          leftIndex = i;
        } else {
          apex = portalRight;
          apexIndex = rightIndex;
          if (!append(apex)) return full();
          portalLeft = portalRight = apex;
          leftIndex = rightIndex = apexIndex;
          i = apexIndex;
          continue;
        }
      }
    }
  }
  // Skipped as a repeat when the path already finishes on this point. The result needs no check:
  // if the end fills the buffer, nothing was cut.
  append(end);
  return true;
}

NavMeshPathStatus NavQuery::CalculatePathDetour(uint32_t startRef, const Vec3& startPos,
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
  // findPath can succeed with a route to the polygon nearest the goal, so the last polygon tells
  // whether the goal itself was reached.
  const bool reached = polys_[static_cast<size_t>(npolys - 1)] == endRef;
  if (!reached) {
    // Head for the point of the last polygon closest to the goal.
    query_->closestPointOnPoly(polys_[static_cast<size_t>(npolys - 1)], &to.x, &end.x, nullptr);
  }

  int ncorners = 0;
  query_->findStraightPath(&startPos.x, &end.x, polys_.data(), npolys, straight_.data(),
                           straightFlags_.data(), nullptr, &ncorners, kMaxCorners);
  // Without the end flag on its last corner, the list filled up before the goal.
  const bool cut =
      ncorners > 0 && !(straightFlags_[static_cast<size_t>(ncorners - 1)] & DT_STRAIGHTPATH_END);
  out.corners_.reserve(static_cast<size_t>(ncorners));
  for (int i = 0; i < ncorners; ++i) {
    const float* c = &straight_[static_cast<size_t>(i) * 3];
    out.corners_.emplace_back(c[0], c[1], c[2]);
  }
  out.polys_.assign(polys_.begin(), polys_.begin() + npolys);
  out.target_ = end;
  // Complete needs all three: the goal's polygon reached, the corners uncut, and no partial result
  // reported by Detour.
  out.status_ = reached && !cut && !dtStatusDetail(st, DT_PARTIAL_RESULT)
                    ? NavMeshPathStatus::PathComplete
                    : NavMeshPathStatus::PathPartial;
  return out.status_;
}

}  // namespace hush
