#include "player/RBCharacterController.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ControllerColliderHit.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"

namespace hush {

void RBCharacterController::Reflect(TypeBuilder<RBCharacterController>& t) {
  t.Field("active", &RBCharacterController::active)
      .Field("_acceleration", &RBCharacterController::_acceleration)
      .Field("_maxSpeed", &RBCharacterController::_maxSpeed)
      .Field("_addMaxSpeedRun", &RBCharacterController::_addMaxSpeedRun)
      .Field("_walkSpeed", &RBCharacterController::_walkSpeed)
      .Field("_runSpeed", &RBCharacterController::_runSpeed)
      .Field("_actMaxSpeed", &RBCharacterController::_actMaxSpeed)
      .Field("GroundDistance", &RBCharacterController::GroundDistance)
      .Field("Ground", &RBCharacterController::Ground)
      .Field("_MoveInput", &RBCharacterController::MoveInput_)
      .Field("_isGrounded", &RBCharacterController::_isGrounded)
      .Field("_GroundCheckPosition", &RBCharacterController::GroundCheckPosition_)
      .Field("_Gravity", &RBCharacterController::Gravity_)
      .Field("_onPlatform", &RBCharacterController::_onPlatform)
      .Field("_dampXMovement", &RBCharacterController::_dampXMovement)
      .Field("_StaticY", &RBCharacterController::StaticY_)
      .Field("_OrigY", &RBCharacterController::OrigY_)
      .Field("terminalSpeed", &RBCharacterController::terminalSpeed)
      .Field("outOfLevelDrop", &RBCharacterController::outOfLevelDrop)
      .Field("_fallSpeed", &RBCharacterController::fallSpeed_)
      .Field("_LastGround", &RBCharacterController::LastGround_);
  t.Method("Move", &RBCharacterController::Move)
      .Method("SetSpeed", &RBCharacterController::SetSpeed)
      .Method("WalkSpeed", &RBCharacterController::WalkSpeed)
      .Method("RunSpeed", &RBCharacterController::RunSpeed)
      .Method("FadeToSpeed", &RBCharacterController::FadeToSpeed)
      .Method("Enable", &RBCharacterController::Enable)
      .Method("Disable", &RBCharacterController::Disable)
      .Method("ReturnToLastGround", &RBCharacterController::ReturnToLastGround);
}

void RBCharacterController::Awake() {
  cc_ = GetComponent<CharacterController>();
  const Vec3 p = transform().position();
  GroundCheckPosition_ = p - Vec3(0, (cc_ ? cc_->height() : 0.0f) * 0.5f - 0.1f, 0);
  LastGround_ = p;
  _walkSpeed = _maxSpeed;
  _runSpeed = _maxSpeed + _addMaxSpeedRun;
  WalkSpeed();
  if (StaticY_) {
    Gravity_ = 0.0f;
    OrigY_ = p.y;
    pinned_ = true;
  }
  probe_.reserve(16);
}

void RBCharacterController::SetSpeed(float NewSpeed) {
  FadeSpeedRoutine.Stop();
  _actMaxSpeed = NewSpeed;
}

void RBCharacterController::FadeToSpeed(bool walkSpeed, float aTime) {
  FadeSpeedRoutine.Stop();
  FadeSpeedRoutine = StartRoutine(FadeSpeed(walkSpeed ? _walkSpeed : _runSpeed, aTime));
}

Routine RBCharacterController::FadeSpeed(float target, float aTime) {
  const float start = _actMaxSpeed;
  for (float t = 0; t < 1.0f;) {
    _actMaxSpeed = start + (target - start) * t;
    co_await NextFrame();
    t += engine().clock().deltaTime() / aTime;
  }
}

void RBCharacterController::Update() {
  if (!cc_ || !cc_->enabled()) return;
  if (!active) {
    wantedVelocity_ = Vec3(0);
    cc_->Move(Vec3(0));
    return;
  }
  // The probe goes with the player (measured only where it spawned, it would miss every
  // fall) and does not count the player's own capsule, which it starts inside. `probe_` is
  // kept so that a warm probe allocates nothing.
  GroundCheckPosition_ = transform().position() - Vec3(0, cc_->height() * 0.5f - 0.1f, 0);
  // The movement components take every key away from a player who is not grounded, so
  // "grounded" must hold wherever the pull cannot move the capsule either: where it stands on
  // something (an edge out at its rim, a low box's, lies beyond the probe's reach) and while
  // its height is pinned.
  _isGrounded = StaticY_ || cc_->isGrounded();
  if (!_isGrounded) {
    probe_.clear();
    engine().System<PhysicsWorld>().OverlapSphere(GroundCheckPosition_, GroundDistance, probe_,
                                                  static_cast<uint32_t>(Ground),
                                                  QueryTriggers::Ignore);
    for (const Collider* c : probe_) {
      const GameObject& o = c->gameObject();
      if (&o != &gameObject() && !o.IsChildOf(gameObject())) {
        _isGrounded = true;
        break;
      }
    }
  }
  Vec3 v = Vec3(MoveInput_.x, 0, MoveInput_.y) * _acceleration;
  const float len = glm::length(v);
  if (len > _actMaxSpeed) v *= _actMaxSpeed / len;
  if (_dampXMovement) {
    v.x *= 0.5f;
    if (v.z < 0) v.z /= 3.0f;
  }
  // Directions of the view, flattened; the player's own facing without a camera. A missing
  // camera is looked for again only now and then: searching the scene is not per-frame work.
  if (!camera_ && engine().clock().frameCount() >= nextCameraSearch_) {
    camera_ = engine().FindWithTag("MainCamera");
    nextCameraSearch_ = engine().clock().frameCount() + 30;
  }
  const GameObject* cam = camera_.get();
  const Transform& view = cam ? cam->transform() : transform();
  Vec3 forward = view.forward(), right = view.right();
  forward.y = 0;
  right.y = 0;
  forward = glm::length(forward) > 1e-6f ? glm::normalize(forward) : Vec3(0);
  right = glm::length(right) > 1e-6f ? glm::normalize(right) : Vec3(0);
  wantedVelocity_ = forward * v.z + right * v.x;
  const float dt = engine().clock().deltaTime();
  standsFirm_ = false;
  cc_->Move(wantedVelocity_ * dt + Vec3(0, -Fall(dt), 0));
  if (standsFirm_) LastGround_ = transform().position();
}

// How far down this frame's move goes.
float RBCharacterController::Fall(float dt) {
  if (Gravity_ == 0.0f || StaticY_) {
    fallSpeed_ = 0;
    return 0;
  }
  const float fastest = std::min(terminalSpeed, std::abs(Gravity_));
  if (cc_->isGrounded()) {
    // Held down by a step's height each frame: enough to follow stairs and slopes down, not a
    // plunge when the ground ends.
    fallSpeed_ = 0;
    return std::min(cc_->stepOffset() + cc_->skinWidth(), fastest * dt);
  }
  const float g = std::abs(engine().System<PhysicsWorld>().gravity().y);
  fallSpeed_ = std::min(fallSpeed_ + g * dt, fastest);
  const Vec3 p = transform().position();
  if (LastGround_.y - p.y > outOfLevelDrop) {
    RaycastHit below;
    if (!engine().System<PhysicsWorld>().Raycast(p, Vec3(0, -1, 0), below, 1.0e4f,
                                                 static_cast<uint32_t>(Ground),
                                                 QueryTriggers::Ignore)) {
      ReturnToLastGround();
      return 0;
    }
  }
  return fallSpeed_ * dt;
}

void RBCharacterController::ReturnToLastGround() {
  log::Info("Back on the last ground at ({:.2f}, {:.2f}, {:.2f})", LastGround_.x, LastGround_.y,
            LastGround_.z);
  transform().SetPosition(LastGround_);
  fallSpeed_ = 0;
}

void RBCharacterController::OnControllerColliderHit(const ControllerColliderHit& hit) {
  // Only firm footing counts: flat enough, under the capsule's middle (not an edge at its
  // rim), and nothing that moves on its own.
  if (hit.normal.y < 0.7f || hit.rigidbody || !cc_) return;
  const Vec3 p = transform().position();
  const Vec2 off(hit.point.x - p.x, hit.point.z - p.z);
  if (glm::length(off) <= cc_->radius() * 0.1f) standsFirm_ = true;
}

void RBCharacterController::LateUpdate() {
  if (!StaticY_) {
    pinned_ = false;
    return;
  }
  const Vec3 p = transform().position();
  // A pin that starts after creation (standing up) holds the height it starts at; one taken
  // only at creation would not exist in a level that started unpinned.
  if (!pinned_) {
    OrigY_ = p.y;
    pinned_ = true;
  }
  if (p.y != OrigY_) transform().SetPosition(Vec3(p.x, OrigY_, p.z));
}

void RBCharacterController::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag("PlayerPlatform") || _onPlatform) return;
  _onPlatform = true;
  gameObject().SetParent(&other.gameObject());
  log::Info("OnPlatform");
}

void RBCharacterController::OnTriggerExit(Collider& other) {
  if (!other.CompareTag("PlayerPlatform") || !_onPlatform) return;
  _onPlatform = false;
  gameObject().SetParent(nullptr);
  log::Info("LeavePlatform");
}

}  // namespace hush
