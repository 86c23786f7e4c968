#pragma once
// A character that plans and walks on the navigation mesh. Each frame after animation the
// navigation system steers it along its path and places its object there. Driven by root
// motion, the animator writes its velocity each step: the length of that velocity is the
// speed it walks its path at, turning towards the next corner.

#include <cstdint>

#include "platform/anim/RootMotionReceiver.h"
#include "platform/base/Math.h"
#include "platform/nav/NavMeshPath.h"
#include "platform/nav/NavMover.h"
#include "platform/scene/Component.h"

namespace hush {

class NavigationSystem;
template <typename T>
class TypeBuilder;

class NavMeshAgent : public Behaviour, public RootMotionReceiver {
  HUSH_COMPONENT(NavMeshAgent, Behaviour)
 public:
  NavMeshAgent();
  ~NavMeshAgent() override;
  static void Reflect(TypeBuilder<NavMeshAgent>& t);

  /// Top speed when no velocity is written, units per second.
  float speed = 3.5f;
  /// Fastest turn, degrees per second.
  float angularSpeed = 120.0f;
  /// Largest change of velocity, units per second squared.
  float acceleration = 8.0f;
  /// Remaining path length at which it stops, units.
  float stoppingDistance = 0.0f;
  /// Slows down before the end of its path.
  bool autoBraking = true;
  /// Body radius and height, units (avoidance, snapping; the mesh is baked for its surface).
  float radius = 0.5f;
  float height = 2.0f;
  /// Height of the object above the mesh, units.
  float baseOffset = 0.0f;
  /// Areas it may walk (bits 1 << area; -1 for all).
  int areaMask = -1;
  /// Whether the agent moves and turns its object.
  bool updatePosition = true;
  bool updateRotation = true;
  /// Authored: head for `destination` once it stands on a mesh.
  bool goToDestination = false;

  /// Plans a path to `target` (bindable). False when it is not on a mesh yet (the request
  /// waits: pathPending) or the target cannot be reached at all (status Invalid).
  bool SetDestination(Vec3 target);
  /// Plans a path from the agent to `target` without following it; false when invalid.
  bool CalculatePath(const Vec3& target, NavMeshPath& path) const;
  /// Follows a path planned by CalculatePath; false when it is invalid.
  bool SetPath(const NavMeshPath& path);
  /// Drops the path.
  void ResetPath();
  /// Moves it to the mesh near `pos` at once, keeping its destination; false when no mesh
  /// is near.
  bool Warp(Vec3 pos);
  /// Halts it on its path (isStopped = true); Resume releases it.
  void Stop() { SetIsStopped(true); }
  void Resume() { SetIsStopped(false); }

  bool isStopped() const { return isStopped_; }
  void SetIsStopped(bool stopped);
  /// True while a destination waits for a mesh to plan on.
  bool pathPending() const { return pathPending_; }
  bool hasPath() const { return hasPath_; }
  NavMeshPathStatus pathStatus() const { return pathStatus_; }
  /// Length of the path still ahead, units (0 without a path).
  float remainingDistance() const { return remainingDistance_; }
  /// Where it was last sent.
  const Vec3& destination() const { return destination_; }
  /// Velocity of the last step, units per second.
  const Vec3& velocity() const { return velocity_; }
  /// Sets the velocity for the next step; see the class comment.
  void SetVelocity(const Vec3& v);
  /// The corner it heads for.
  Vec3 steeringTarget() const { return mover_.steeringTarget(); }
  /// Its position on the mesh.
  Vec3 nextPosition() const { return mover_.position(); }
  bool isOnNavMesh() const { return mover_.placed(); }

  /// Root motion: velocity = displacement / dt.
  void ApplyRootMotion(const Vec3& deltaPosition, const Quat& deltaRotation, float dt) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Stepping, done by the navigation system.
  NavMover& mover() { return mover_; }
  const NavMover& mover() const { return mover_; }
  /// Before the step: follows edits of its transform, snaps onto the mesh, retries a
  /// waiting destination.
  void PreStep(NavigationSystem& nav);
  /// The active mesh changed (or went away): snap onto the new one and replan.
  void OnMeshChanged(NavigationSystem& nav);
  /// After the step: places and turns its object, mirrors the state into the fields.
  void PostStep(float dt);

 private:
  void SyncParams();
  void Mirror();

  NavMover mover_;
  NavigationSystem* nav_ = nullptr;  // while enabled
  Vec3 destination_{0};
  Vec3 velocity_{0};
  float remainingDistance_ = 0;
  NavMeshPathStatus pathStatus_ = NavMeshPathStatus::PathInvalid;
  bool hasPath_ = false;
  bool pathPending_ = false;
  bool isStopped_ = false;
  bool onNavMesh_ = false;
  bool started_ = false;
  bool warnedInactive_ = false;  // one line per agent, not one per frame
  uint32_t seenChange_ = ~0u;
};

}  // namespace hush
