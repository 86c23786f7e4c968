#include "player/PushRigidbodys.h"

#include "platform/physics/CharacterController.h"
#include "platform/physics/ControllerColliderHit.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"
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
    const CharacterController* cc = GetComponent<CharacterController>();
    Vec3 force = (cc ? cc->velocity() : Vec3(0)) * pushPower;
    force.y = 0;
    body->AddForceAtPosition(force, hit.point);
  }
  if (_wait) return;
  _wait = true;
  if (PushSoundRole* sound = RoleOn<PushSoundRole>(&touched)) sound->MakeSound();
  if (GhostHearingRole* hearing = hearing_.get())
    hearing->SetFollowPosition(touched.transform().position());
  _lastHitObject = &touched;
  StartRoutine(EndWait());
}

Routine PushRigidbodys::EndWait() {
  co_await Wait(2.0f);
  _wait = false;
}

}  // namespace hush
