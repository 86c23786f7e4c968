/*
 * Plans and steers one agent by keeping a Detour corridor in step with its planned route. Warp
 * places the agent; SetDestination and SetPath then hand their result to Adopt, which loads the
 * corridor and the length table Remaining reads. A destination given before placement waits in
 * pending_ until Warp or RetryPending plans it. Each Step reads the corners ahead, picks a speed,
 * bends the heading around neighbours and moves the corridor. While placed_ is set, the corridor
 * holds the agent's position, so motion has to go through it.
 */
#include "platform/nav/NavMover.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/nav/NavQuery.h"

namespace hush {

namespace {

// Equal to the most polygons NavQuery puts in a path, so a planned path fits the corridor whole.
constexpr int kMaxCorridor = 1024;
constexpr int kSteerCorners = 3;
// Capacity of the corner buffers. RebuildRoute uses all of it, while Step asks for just
// kSteerCorners per frame.
constexpr int kMaxRoute = 256;
// Seconds between corridor shortcuts; cheap enough, but not needed every step.
constexpr float kOptimizeInterval = 0.25f;
// Avoidance looks this many seconds ahead and keeps this much air between bodies.
constexpr float kHorizon = 1.5f;
constexpr float kMargin = 0.15f;
constexpr float kSteerGain = 1.5f;

// Steering and speeds work in the horizontal plane; the height comes from the mesh when the
// corridor moves.
Vec3 Flat(const Vec3& v) {
  return Vec3(v.x, 0, v.z);
}

}  // namespace

NavMover::NavMover()
    : corridor_(std::make_unique<dtPathCorridor>()),
      filter_(std::make_unique<dtQueryFilter>()),
      remaining_(0) {
  // init allocates the corridor's polygon buffer, so it has to run before any other corridor call.
  corridor_->init(kMaxCorridor);
  cornerBuf_.resize(kMaxRoute * 3);
  flagBuf_.resize(kMaxRoute);
  polyBuf_.resize(kMaxRoute);
  route_.reserve(kMaxRoute);
  suffix_.reserve(kMaxRoute);
}

NavMover::~NavMover() = default;

Vec3 NavMover::position() const {
  if (!placed_) return lastPos_;
  const float* p = corridor_->getPos();
  return Vec3(p[0], p[1], p[2]);
}

bool NavMover::Warp(const NavQuery& query, const Vec3& pos) {
  // Stored before the checks, so position() reports the requested point while the agent has no
  // mesh to stand on.
  lastPos_ = pos;
  if (!query.bound()) return false;
  NavQuery::MakeFilter(params.areaMask, *filter_);
  Vec3 ext = query.snapExtents();
  // The mesh's extents come from the baked agent, so a larger one widens them: a baked radius of
  // 0.4 with small cells gives 0.8, and a radius of 0.5 here raises that to 1.0.
  ext.x = ext.z = std::max(ext.x, 2.0f * params.radius);
  ext.y = std::max(ext.y, params.height);
  Vec3 nearest;
  const dtPolyRef ref = query.FindNearest(pos, ext, *filter_, nearest);
  if (!ref) return false;
  // Leaves a corridor of one polygon, so the old path is gone. Replanning below comes after
  // placed_ is set because SetDestination only queues the request otherwise.
  corridor_->reset(ref, &nearest.x);
  placed_ = true;
  lastPos_ = nearest;
  velocity_ = Vec3(0);
  steeringTarget_ = nearest;
  hasPath_ = false;
  if (wantsDestination_) SetDestination(query, destination_);
  return true;
}

void NavMover::Unplace() {
  // Read while placed_ is still set, because position() switches to lastPos_ once it is cleared.
  if (placed_) lastPos_ = position();
  placed_ = false;
  hasPath_ = false;
  pending_ = wantsDestination_;
  velocity_ = Vec3(0);
}

bool NavMover::SetDestination(const NavQuery& query, const Vec3& target) {
  destination_ = target;
  wantsDestination_ = true;
  if (!placed_ || !query.bound()) {
    pending_ = true;
    hasPath_ = false;
    return false;
  }
  pending_ = false;
  NavQuery::MakeFilter(params.areaMask, *filter_);
  const Vec3 pos = position();
  // Starts from the corridor's own first polygon instead of snapping again, so the new path begins
  // where the agent stands.
  query.CalculatePathFrom(corridor_->getFirstPoly(), pos, target, *filter_, scratch_);
  // pending_ stays false here, so RetryPending does not repeat a failed plan; wantsDestination_
  // stays set, so the next Warp tries again.
  if (scratch_.status() == NavMeshPathStatus::PathInvalid) {
    hasPath_ = false;
    status_ = NavMeshPathStatus::PathInvalid;
    remaining_ = 0;
    ++pathVersion_;
    return false;
  }
  Adopt(scratch_, 0);
  return true;
}

bool NavMover::SetPath(const NavQuery& query, const NavMeshPath& path) {
  if (path.status() == NavMeshPathStatus::PathInvalid || path.polys_.empty() || !placed_)
    return false;
  const dtPolyRef here = corridor_->getFirstPoly();
  // Polygons already behind the agent are dropped: for a path 5, 8, 9 and an agent in 8, Adopt
  // gets index 1 and the corridor becomes 8, 9. If the path misses the agent's polygon, a new one
  // to the same target is planned.
  const auto it = std::find(path.polys_.begin(), path.polys_.end(), here);
  if (it == path.polys_.end()) return SetDestination(query, path.target_);
  destination_ = path.target_;
  wantsDestination_ = true;
  pending_ = false;
  Adopt(path, static_cast<size_t>(it - path.polys_.begin()));
  return true;
}

// The polygon at firstPoly must be the one the agent stands in, since setCorridor replaces
// polygons and target but leaves the position as it is.
void NavMover::Adopt(const NavMeshPath& path, size_t firstPoly) {
  corridor_->setCorridor(&path.target_.x, path.polys_.data() + firstPoly,
                         static_cast<int>(path.polys_.size() - firstPoly));
  route_.assign(path.corners().begin(), path.corners().end());
  suffix_.assign(route_.size(), 0.0f);
  // Sums backwards from the end: corners at 0, 3 and 7 along a line give 7, 4, 0. With fewer than
  // two corners the body does not run.
  for (size_t i = route_.size(); i-- > 1;)
    suffix_[i - 1] = suffix_[i] + glm::distance(route_[i - 1], route_[i]);
  routeCursor_ = 0;
  remaining_ = route_.empty() ? 0 : glm::distance(position(), route_.front()) + suffix_.front();
  pathEnd_ = path.target_;
  status_ = path.status();
  hasPath_ = true;
  optimizeTimer_ = kOptimizeInterval;
  ++pathVersion_;
}

void NavMover::RetryPending(const NavQuery& query) {
  if (pending_ && placed_) SetDestination(query, destination_);
}

void NavMover::ResetPath() {
  // wantsDestination_ is cleared too, or the next Warp would plan the dropped destination again.
  // The corridor shrinks to the current polygon and keeps the position.
  hasPath_ = false;
  pending_ = false;
  wantsDestination_ = false;
  remaining_ = 0;
  if (placed_) corridor_->reset(corridor_->getFirstPoly(), corridor_->getPos());
  ++pathVersion_;
}

void NavMover::SetVelocity(const Vec3& v) {
  override_ = v;
  overrideSet_ = true;
}

void NavMover::RebuildRoute(const NavQuery& query) {
  const int n = corridor_->findCorners(cornerBuf_.data(), flagBuf_.data(), polyBuf_.data(),
                                       kMaxRoute, &query.query(), filter_.get());
  route_.clear();
  // With the agent's position as first corner, suffix_.front() is the whole length still ahead.
  route_.push_back(position());
  for (int i = 0; i < n; ++i)
    route_.emplace_back(cornerBuf_[i * 3], cornerBuf_[i * 3 + 1], cornerBuf_[i * 3 + 2]);
  suffix_.assign(route_.size(), 0.0f);
  for (size_t i = route_.size(); i-- > 1;)
    suffix_[i - 1] = suffix_[i] + glm::distance(route_[i - 1], route_[i]);
  routeCursor_ = 0;
}

// The corners just ahead come from the corridor each step; the rest of the way is looked up
// in the route planned with the path, so a long path costs no more per step than a short one.
float NavMover::Remaining(const NavQuery& query, int n) {
  // findCorners drops corners the agent practically stands on, so an empty list means the end is
  // reached.
  if (n == 0) return 0;
  const Vec3 pos = position();
  const Vec3* c = reinterpret_cast<const Vec3*>(cornerBuf_.data());
  float sum = glm::distance(pos, c[0]);
  for (int i = 0; i + 1 < n; ++i) sum += glm::distance(c[i], c[i + 1]);
  if (flagBuf_[static_cast<size_t>(n - 1)] & DT_STRAIGHTPATH_END) return sum;
  const Vec3 last = c[n - 1];
  // Finds the last steering corner in the route, within 0.01 units. If the corners so far sum to 6
  // and the match has 9 left behind it, the result is 15. The cursor only moves forward, which
  // keeps the scan short.
  for (size_t j = routeCursor_; j < route_.size(); ++j) {
    const Vec3 d = route_[j] - last;
    if (glm::dot(d, d) < 1e-4f) {
      routeCursor_ = j;
      return sum + suffix_[j];
    }
  }
  // The way ahead changed (a sidestep, a shortcut): list the corners again. That overwrites
  // the steering corners, which the caller has already read.
  RebuildRoute(query);
  return suffix_.empty() ? 0.0f : suffix_.front();
}

// Returns a sideways offset to add to the unit heading `dir`. Each neighbour is projected to its
// closest approach within kHorizon and counts more the deeper and sooner the overlap.
Vec3 NavMover::Avoidance(const Vec3& dir, float speed, std::span<const NavNeighbour> others) const {
  const Vec3 pos = position();
  const Vec3 right(dir.z, 0, -dir.x);
  float lateral = 0;
  for (const NavNeighbour& o : others) {
    const Vec3 rel = Flat(o.position - pos);
    const float reach = params.radius + o.radius + kMargin;
    const Vec3 ov = Flat(o.velocity);
    // Farthest distance at which the two could touch within the horizon: radii of 0.5 and speeds
    // of 3.5 give 1.15 + 7 * 1.5 = 11.65.
    const float range = reach + (speed + glm::length(ov)) * kHorizon;
    if (glm::dot(rel, rel) > range * range) continue;
    // Behind us: the one behind gives way.
    if (glm::dot(rel, dir) < -params.radius) continue;
    const Vec3 relVel = dir * speed - ov;
    const float rv2 = glm::dot(relVel, relVel);
    // Time of closest approach. With nearly equal velocities the gap does not change, so the
    // present moment is used and the division avoided.
    const float t = rv2 > 1e-6f ? std::clamp(glm::dot(rel, relVel) / rv2, 0.0f, kHorizon) : 0.0f;
    const Vec3 closest = rel - relVel * t;
    const float miss = glm::length(closest);
    if (miss >= reach) continue;
    const float side = glm::dot(closest, right);
    // Pass on the other's left; meeting head-on, both keep right.
    const float sign = side > 0.05f * reach ? -1.0f : 1.0f;
    // One standing 6 units straight ahead, approached at 6 units per second, has t = 1 and miss =
    // 0, so it adds 1 - 1/1.5 = 0.33; the gain makes that a sidestep of 0.5.
    lateral += sign * (reach - miss) / reach * (1.0f - t / kHorizon);
  }
  return right * std::clamp(lateral * kSteerGain, -2.0f, 2.0f);
}

void NavMover::Step(const NavQuery& query, float dt, std::span<const NavNeighbour> others) {
  // Consumed before the early returns, so a written velocity lasts for one Step even if the agent
  // cannot move.
  const bool overridden = std::exchange(overrideSet_, false);
  if (!placed_ || !query.bound() || !(dt > 0)) {
    velocity_ = Vec3(0);
    return;
  }
  NavQuery::MakeFilter(params.areaMask, *filter_);
  const Vec3 pos = position();
  Vec3 dir(0);
  float targetSpeed = 0;
  float maxStep = std::numeric_limits<float>::infinity();
  bool arrived = false;
  if (hasPath_) {
    dtNavMeshQuery* q = &query.query();
    int n = corridor_->findCorners(cornerBuf_.data(), flagBuf_.data(), polyBuf_.data(),
                                   kSteerCorners, q, filter_.get());
    optimizeTimer_ -= dt;
    if (optimizeTimer_ <= 0 && n > 0) {
      optimizeTimer_ = kOptimizeInterval;
      // Aims the shortcut at the second corner when there is one, to see past the first. Both
      // calls can change the corridor's polygons, so the corners are fetched again.
      const int k = std::min(1, n - 1);
      corridor_->optimizePathVisibility(&cornerBuf_[static_cast<size_t>(k) * 3],
                                        30.0f * params.radius, q, filter_.get());
      corridor_->optimizePathTopology(q, filter_.get());
      n = corridor_->findCorners(cornerBuf_.data(), flagBuf_.data(), polyBuf_.data(), kSteerCorners,
                                 q, filter_.get());
    }
    steeringTarget_ = n > 0 ? Vec3(cornerBuf_[0], cornerBuf_[1], cornerBuf_[2]) : pos;
    remaining_ = Remaining(query, n);
    const Vec3 to = Flat(steeringTarget_ - pos);
    const float len = glm::length(to);
    if (len > 1e-4f) dir = to / len;
    arrived = remaining_ <= params.stoppingDistance + 1e-3f;
    if (!arrived) {
      targetSpeed = params.speed;
      const float left = remaining_ - params.stoppingDistance;
      // Speed from which the agent can still stop in the distance left: at acceleration 8, 0.25
      // units allow sqrt(4) = 2.
      if (params.autoBraking)
        targetSpeed = std::min(targetSpeed, std::sqrt(2.0f * params.acceleration * left));
      maxStep = left;
    }
  }
  // Checked after the path update, so the remaining distance and steering target stay current
  // while halted.
  if (stopped_) {
    velocity_ = Vec3(0);
    return;
  }

  Vec3 vel;
  if (overridden) {
    const Vec3 o = Flat(override_);
    // On a path only the length of the written velocity counts: (3, 0, 4) becomes speed 5 towards
    // the corner. The acceleration limit does not apply.
    vel = hasPath_ ? (arrived ? Vec3(0) : dir * glm::length(o)) : o;
  } else {
    const Vec3 desired = dir * targetSpeed;
    const Vec3 current = Flat(velocity_);
    Vec3 dv = desired - current;
    const float maxDv = params.acceleration * dt;
    const float dvl = glm::length(dv);
    if (dvl > maxDv) dv *= maxDv / dvl;
    vel = current + dv;
  }
  const float speed = glm::length(vel);
  if (speed > 1e-4f && !others.empty()) {
    const Vec3 vdir = vel / speed;
    const Vec3 steer = Avoidance(vdir, speed, others);
    if (glm::dot(steer, steer) > 0) {
      // Never steer backwards: a sidestep keeps some way forward.
      Vec3 nd = glm::normalize(vdir + steer);
      if (glm::dot(nd, vdir) < 0.3f)
        nd = glm::normalize(vdir * 0.3f + glm::normalize(steer) * 0.95f);
      vel = nd * speed;
    }
  }
  Vec3 step = vel * dt;
  const float stepLen = glm::length(step);
  // Caps the step at the stopping point, which also holds for written velocities and without
  // braking.
  if (stepLen > maxStep) step *= maxStep / stepLen;
  if (glm::dot(step, step) > 0) {
    const Vec3 target = pos + step;
    corridor_->movePosition(&target.x, &query.query(), filter_.get());
  }
  // Measured from the actual displacement, so an agent held by the mesh edge reports its real
  // speed and accelerates from that next time.
  velocity_ = Flat(position() - pos) / dt;
}

void NavMover::Nudge(const NavQuery& query, const Vec3& delta) {
  if (!placed_ || !query.bound()) return;
  NavQuery::MakeFilter(params.areaMask, *filter_);
  // Moves the corridor but leaves velocity_ alone, so a push does not count as the agent's own
  // motion.
  const Vec3 target = position() + Flat(delta);
  corridor_->movePosition(&target.x, &query.query(), filter_.get());
}

}  // namespace hush
