#include "player/PushRigidbodys.h"

#include "platform/physics/ControllerColliderHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "player/RBCharacterController.h"
#include "roles/PushExemptRole.h"
#include "roles/PushSoundRole.h"

namespace hush {

void PushRigidbodys::Reflect(TypeBuilder<PushRigidbodys>& t) {
  t.Field("pushPower", &PushRigidbodys::pushPower)
      .Field("weight", &PushRigidbodys::weight)
      .Field("_ghost", &PushRigidbodys::_ghost)
      .Field("_lastHitObject", &PushRigidbodys::_lastHitObject)
      .Field("_wait", &PushRigidbodys::_wait);
}

void PushRigidbodys::Awake() {
  motor_ = GetComponent<RBCharacterController>();
  FindGhost();
}

// Also at Start: a ghost later in the scene file was not active yet at Awake.
void PushRigidbodys::Start() {
  if (!_ghost) FindGhost();
}

void PushRigidbodys::FindGhost() {
  GameObject* g = engine().FindWithTag("Ghost");
  hearing_ = FindRole<GhostHearingRole>(g);
  if (hearing_) _ghost = g;
}

void PushRigidbodys::OnControllerColliderHit(const ControllerColliderHit& hit) {
  Rigidbody* body = hit.rigidbody;
  if (!body || body->isKinematic()) return;
  GameObject& touched = body->gameObject();
  if (RoleOn<PushExemptRole>(&touched)) return;
  if (hit.moveDirection.y >= -0.3f) {
    // The speed the motor asked for: the capsule's own is near zero once a body blocks it.
    const RBCharacterController* motor = motor_.get();
    Vec3 force = (motor ? motor->wantedVelocity() : Vec3(0)) * pushPower;
    force.y = 0;
    body->AddForceAtPosition(force, hit.point);
  }
  if (_wait) return;
  _wait = true;
  if (PushSoundRole* sound = RoleOn<PushSoundRole>(&touched)) sound->MakeSound();
  if (GhostHearingRole* hearing = hearing_.get())
    hearing->SetFollowPosition(touched.transform().position());
  _lastHitObject = &touched;
  waitEnds_ = engine().clock().time() + 2.0;
  StartRoutine(EndWait(2.0f));
}

// Switching the player off ends the pause's routine: the pause picks up where it was, so it
// neither sticks on for good (the ghost would never hear another push) nor restarts.
void PushRigidbodys::OnEnable() {
  if (!_wait) return;
  const double left = waitEnds_ - engine().clock().time();
  if (left <= 0) {
    _wait = false;
  } else {
    StartRoutine(EndWait(static_cast<float>(left)));
  }
}

Routine PushRigidbodys::EndWait(float seconds) {
  co_await Wait(seconds);
  _wait = false;
}

}  // namespace hush
