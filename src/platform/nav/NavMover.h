#pragma once
// One agent's planning and steering on a navigation mesh, without the engine: follows a
// Detour path corridor (which keeps it on the mesh), steers towards the next corner, sidesteps
// agents coming at it, and brakes to stop within its stopping distance.
//
// Own steering rather than DetourCrowd: our characters are driven by root motion, so the
// speed is written from outside every step and the agent only picks the direction; the
// crowd integrates its own velocity and plans paths asynchronously in fixed-size slots,
// which fights that. Avoidance here is a simple predictive sidestep with a keep-right rule
// for head-on meetings, enough for the handful of characters one level holds.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/base/Math.h"
#include "platform/nav/NavMeshPath.h"

class dtPathCorridor;
class dtQueryFilter;

namespace hush {

class NavQuery;

/// How an agent moves.
struct NavAgentParams {
  /// Body radius, units; also the avoidance size.
  float radius = 0.5f;
  /// Body height, units.
  float height = 2.0f;
  /// Top speed when no velocity is written, units per second.
  float speed = 3.5f;
  /// Largest change of velocity, units per second squared.
  float acceleration = 8.0f;
  /// Remaining path length at which the agent stops, units.
  float stoppingDistance = 0.0f;
  /// Slows down before the goal so it does not overshoot.
  bool autoBraking = true;
  /// Areas the agent may walk (bits 1 << area).
  int areaMask = -1;
};

/// What an agent knows about another one near it.
struct NavNeighbour {
  Vec3 position{0};
  Vec3 velocity{0};
  float radius = 0.5f;
};

class NavMover {
 public:
  NavMover();
  ~NavMover();
  NavMover(const NavMover&) = delete;
  NavMover& operator=(const NavMover&) = delete;

  NavAgentParams params;

  /// True once it stands on the mesh.
  bool placed() const { return placed_; }
  /// Position on the mesh, world units (the last one asked for while not placed).
  Vec3 position() const;
  /// Snaps onto the mesh near `pos` (within its radius and height); keeps any destination
  /// and replans to it. False (nothing changes) when no polygon is near.
  bool Warp(const NavQuery& query, const Vec3& pos);
  /// Forgets its place (the mesh went away); the destination is kept for the next mesh.
  void Unplace();

  /// Plans a path to `target` now. False when it is not placed (the request then waits:
  /// pathPending) or no path exists (status Invalid).
  bool SetDestination(const NavQuery& query, const Vec3& target);
  /// Follows a path planned elsewhere; false (path unchanged) when it is invalid or does not
  /// pass the agent's polygon.
  bool SetPath(const NavQuery& query, const NavMeshPath& path);
  /// Retries a waiting destination request (once placed).
  void RetryPending(const NavQuery& query);
  /// Drops the path and any waiting request.
  void ResetPath();

  /// Sets the velocity for the next step: its length becomes the speed along the path
  /// (root motion), or without a path it moves the agent as given.
  void SetVelocity(const Vec3& v);
  /// Halts movement along the path, keeping the path.
  void SetStopped(bool stopped) { stopped_ = stopped; }
  bool stopped() const { return stopped_; }

  /// Moves the agent by one step of `dt` seconds, steering around `others`.
  void Step(const NavQuery& query, float dt, std::span<const NavNeighbour> others);
  /// Shifts the agent by `delta` along the mesh (collision push between agents).
  void Nudge(const NavQuery& query, const Vec3& delta);

  bool hasPath() const { return hasPath_; }
  bool pathPending() const { return pending_; }
  NavMeshPathStatus pathStatus() const { return status_; }
  /// Where it was sent (as asked, not as reachable).
  const Vec3& destination() const { return destination_; }
  /// End of the path: the goal, or the reachable point nearest to it.
  const Vec3& pathEnd() const { return pathEnd_; }
  /// Length of the path still ahead, units; infinity while no path is known.
  float remainingDistance() const { return remaining_; }
  /// Velocity of the last step, units per second.
  const Vec3& velocity() const { return velocity_; }
  /// The next corner it heads for (its position without a path).
  const Vec3& steeringTarget() const { return steeringTarget_; }
  /// Bumped whenever the path changes.
  uint32_t pathVersion() const { return pathVersion_; }

 private:
  void Adopt(const NavMeshPath& path, size_t firstPoly);
  void RebuildRoute(const NavQuery& query);
  float Remaining(const NavQuery& query, int ncorners);
  Vec3 Avoidance(const Vec3& dir, float speed, std::span<const NavNeighbour> others) const;

  std::unique_ptr<dtPathCorridor> corridor_;
  std::unique_ptr<dtQueryFilter> filter_;
  NavMeshPath scratch_;
  std::vector<Vec3> route_;    // corners of the whole path, for the remaining distance
  std::vector<float> suffix_;  // path length from each route corner to the end
  std::vector<float> cornerBuf_;
  std::vector<unsigned char> flagBuf_;
  std::vector<uint32_t> polyBuf_;
  Vec3 lastPos_{0};
  Vec3 destination_{0};
  Vec3 pathEnd_{0};
  Vec3 velocity_{0};
  Vec3 override_{0};
  Vec3 steeringTarget_{0};
  float remaining_;
  float optimizeTimer_ = 0;
  size_t routeCursor_ = 0;
  uint32_t pathVersion_ = 0;
  NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
  bool placed_ = false;
  bool hasPath_ = false;
  bool pending_ = false;
  bool wantsDestination_ = false;
  bool stopped_ = false;
  bool overrideSet_ = false;
};

}  // namespace hush
