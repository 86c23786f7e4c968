/*
 * Connects an object's transform to the NavMover that follows the path. PreStep hands the public
 * fields and outside moves of the object to the mover, and PostStep writes the mover's position
 * and heading back after its step. Mirror copies the mover's state into the reflected fields, so
 * it has to follow changes to the mover. seenChange_ holds the last transform change count dealt
 * with, which separates the agent's own writes from those of others. nav_ is set only while
 * enabled; without it SetDestination, SetPath and Warp fail.
 */
#include "platform/nav/NavMeshAgent.h"

#include <cmath>
#include <string>

#include "platform/base/Log.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"

namespace hush {

NavMeshAgent::NavMeshAgent() = default;
NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::Reflect(TypeBuilder<NavMeshAgent>& t) {
  t.Field("speed", &NavMeshAgent::speed)
      .Field("angularSpeed", &NavMeshAgent::angularSpeed)
      .Field("acceleration", &NavMeshAgent::acceleration)
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .Field("autoBraking", &NavMeshAgent::autoBraking)
      .Field("radius", &NavMeshAgent::radius)
      .Field("height", &NavMeshAgent::height)
      .Field("baseOffset", &NavMeshAgent::baseOffset)
      .Field("areaMask", &NavMeshAgent::areaMask)
      .Field("updatePosition", &NavMeshAgent::updatePosition)
      .Field("updateRotation", &NavMeshAgent::updateRotation)
      .Field("goToDestination", &NavMeshAgent::goToDestination)
      .Field("destination", &NavMeshAgent::destination_)
      .Field("isStopped", &NavMeshAgent::isStopped_)
      .Field("velocity", &NavMeshAgent::velocity_)
      .Field("pathStatus", &NavMeshAgent::pathStatus_)
      .Field("remainingDistance", &NavMeshAgent::remainingDistance_)
      .Field("hasPath", &NavMeshAgent::hasPath_)
      .Field("pathPending", &NavMeshAgent::pathPending_)
      .Field("isOnNavMesh", &NavMeshAgent::onNavMesh_);
  t.Method("SetDestination", &NavMeshAgent::SetDestination)
      .Method("Warp", &NavMeshAgent::Warp)
      .Method("ResetPath", &NavMeshAgent::ResetPath)
      .Method("Stop", &NavMeshAgent::Stop)
      .Method("Resume", &NavMeshAgent::Resume);
}

void NavMeshAgent::SyncParams() {
  NavAgentParams& p = mover_.params;
  // Only the mover's copy is clamped; the authored field keeps its value. NaN and infinity take
  // the lower bound too.
  p.radius = std::isfinite(radius) && radius > 0.01f ? radius : 0.01f;
  p.height = std::isfinite(height) && height > 0.01f ? height : 0.01f;
  p.speed = std::isfinite(speed) && speed > 0 ? speed : 0;
  p.acceleration = std::isfinite(acceleration) && acceleration > 0 ? acceleration : 0;
  p.stoppingDistance =
      std::isfinite(stoppingDistance) && stoppingDistance > 0 ? stoppingDistance : 0;
  p.autoBraking = autoBraking;
  p.areaMask = areaMask;
  mover_.SetStopped(isStopped_);
}

void NavMeshAgent::Mirror() {
  velocity_ = mover_.velocity();
  remainingDistance_ = mover_.hasPath() ? mover_.remainingDistance() : 0.0f;
  pathStatus_ = mover_.pathStatus();
  hasPath_ = mover_.hasPath();
  pathPending_ = mover_.pathPending();
  onNavMesh_ = mover_.placed();
}

void NavMeshAgent::Awake() {
  // Authored values: one line for the lot, then the clamped values of SyncParams serve.
  std::string bad;
  const auto check = [&bad](const char* field, float v, bool positive) {
    if (!std::isfinite(v) || v < 0 || (positive && v == 0))
      bad += bad.empty() ? field : std::string(", ") + field;
  };
  check("speed", speed, false);
  check("angularSpeed", angularSpeed, false);
  check("acceleration", acceleration, false);
  check("stoppingDistance", stoppingDistance, false);
  check("radius", radius, true);
  check("height", height, true);
  if (!bad.empty()) log::Warning("NavMeshAgent '{}': {} out of range; clamped", name(), bad);
}

void NavMeshAgent::OnEnable() {
  nav_ = &engine().System<NavigationSystem>();
  nav_->AddAgent(*this);
  SyncParams();
  // The object sits baseOffset above the mesh, so the offset is subtracted on the way in and added
  // on the way out: with an offset of 0.5, an object at y = 1.5 is looked up at y = 1.
  if (nav_->hasMesh()) mover_.Warp(nav_->query(), transform().position() - Vec3(0, baseOffset, 0));
  seenChange_ = transform().changeCount();
  Mirror();
}

void NavMeshAgent::OnDisable() {
  if (nav_) nav_->RemoveAgent(*this);
  nav_ = nullptr;
  mover_.ResetPath();
  mover_.Unplace();
  Mirror();
}

bool NavMeshAgent::SetDestination(Vec3 target) {
  // Stored even when the call then fails, so a later goToDestination start in PreStep heads for
  // the latest target.
  destination_ = target;
  if (!nav_) {
    if (!warnedInactive_)
      log::Warning("NavMeshAgent '{}': SetDestination needs an active agent", name());
    warnedInactive_ = true;
    return false;
  }
  SyncParams();
  const bool ok = mover_.SetDestination(nav_->query(), target);
  Mirror();
  return ok;
}

bool NavMeshAgent::CalculatePath(const Vec3& target, NavMeshPath& path) const {
  if (!nav_ || !mover_.placed()) {
    // Emptied so that the caller cannot mistake an earlier result for this one.
    path.Clear();
    return false;
  }
  return nav_->query().CalculatePath(mover_.position(), target, areaMask, path) !=
         NavMeshPathStatus::PathInvalid;
}

bool NavMeshAgent::SetPath(const NavMeshPath& path) {
  if (!nav_) return false;
  SyncParams();
  const bool ok = mover_.SetPath(nav_->query(), path);
  // Taken from the mover only once it accepts the path; a refused path leaves the previous
  // destination in place.
  if (ok) destination_ = mover_.destination();
  Mirror();
  return ok;
}

void NavMeshAgent::ResetPath() {
  mover_.ResetPath();
  Mirror();
}

bool NavMeshAgent::Warp(Vec3 pos) {
  if (!nav_) return false;
  SyncParams();
  if (!mover_.Warp(nav_->query(), pos)) {
    log::Warning("NavMeshAgent '{}': no navigation mesh near ({:.2f}, {:.2f}, {:.2f}) to warp to",
                 name(), pos.x, pos.y, pos.z);
    return false;
  }
  if (updatePosition) transform().SetPosition(mover_.position() + Vec3(0, baseOffset, 0));
  // Read after SetPosition, so the next PreStep does not take this write for an outside move and
  // warp again.
  seenChange_ = transform().changeCount();
  Mirror();
  return true;
}

void NavMeshAgent::SetIsStopped(bool stopped) {
  isStopped_ = stopped;
  mover_.SetStopped(stopped);
}

void NavMeshAgent::SetVelocity(const Vec3& v) {
  mover_.SetVelocity(v);
  // Written directly so that velocity() shows the new value before the next Mirror.
  velocity_ = v;
}

void NavMeshAgent::ApplyRootMotion(const Vec3& deltaPosition, const Quat& deltaRotation, float dt) {
  // A zero dt would divide by zero, so the velocity already set stays.
  if (dt > 0) SetVelocity(deltaPosition / dt);
  // The agent turns towards its corners itself; otherwise the animation turns it.
  if (!updateRotation) transform().SetRotation(deltaRotation * transform().rotation());
}

void NavMeshAgent::OnMeshChanged(NavigationSystem& nav) {
  SyncParams();
  if (!nav.hasMesh()) {
    mover_.Unplace();
  } else {
    // Read before Unplace: a placed agent carries on from its own mesh position, which can differ
    // from the object's when updatePosition is off.
    const Vec3 at =
        mover_.placed() ? mover_.position() : transform().position() - Vec3(0, baseOffset, 0);
    mover_.Unplace();
    mover_.Warp(nav.query(), at);
  }
  Mirror();
}

void NavMeshAgent::PreStep(NavigationSystem& nav) {
  SyncParams();
  if (nav.hasMesh()) {
    // Someone moved the object (or it was never placed): follow it onto the mesh.
    const bool moved = updatePosition && transform().changeCount() != seenChange_;
    if (moved || !mover_.placed())
      mover_.Warp(nav.query(), transform().position() - Vec3(0, baseOffset, 0));
    // Waits until the agent is placed, then fires once. started_ is not reset on disable, so
    // enabling the agent again does not repeat the order.
    if (goToDestination && !started_ && mover_.placed()) {
      started_ = true;
      mover_.SetDestination(nav.query(), destination_);
    }
    mover_.RetryPending(nav.query());
  }
}

void NavMeshAgent::PostStep(float dt) {
  Transform& tr = transform();
  if (mover_.placed() && updatePosition) {
    const Vec3 p = mover_.position() + Vec3(0, baseOffset, 0);
    // Skips the write when nothing moved, leaving the transform of a standing agent untouched.
    if (p != tr.position()) tr.SetPosition(p);
  }
  const Vec3 v = mover_.velocity();
  // The limit is on the squared speed, so below 0.01 units per second the agent keeps its facing
  // instead of turning to a nearly random direction.
  if (updateRotation && dt > 0 && v.x * v.x + v.z * v.z > 1e-4f) {
    const float current = glm::degrees(std::atan2(tr.forward().x, tr.forward().z));
    const float target = glm::degrees(std::atan2(v.x, v.z));
    // At 120 degrees per second and a dt of 0.02 the limit is 2.4 degrees, so a 90 degree turn
    // takes 38 steps.
    const float maxTurn = std::max(0.0f, angularSpeed) * dt;
    const float turn = std::clamp(DeltaAngle(current, target), -maxTurn, maxTurn);
    // Rebuilt from yaw alone, so any pitch or roll on the object is dropped when it turns.
    if (turn != 0) tr.SetRotation(QuatFromEuler(Vec3(0, current + turn, 0)));
  }
  // Has to come after both writes above; what changes the count from here on is treated as an
  // outside move when updatePosition is on.
  seenChange_ = tr.changeCount();
  Mirror();
}

}  // namespace hush
