/*
 * Catches what drops below the level and puts it back. Start notes the lifting height and the
 * opening pose of the loose bodies; after that both physics callbacks work out which object owns
 * the collider and hand it to Lift. Lift asks FloorBelow whether the raised spot has ground under
 * it, and so chooses between raising in place and returning to a remembered position.
 */
#include "enemies/GlitchCheck.h"

#include "platform/base/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "player/RBCharacterController.h"

namespace hush {

void GlitchCheck::Reflect(TypeBuilder<GlitchCheck>& t) {
  t.Field("_playrHeight", &GlitchCheck::playrHeight_).Plays<PushExemptRole>();
}

void GlitchCheck::Start() {
  GameObject* player = engine().FindWithTag("Playr");
  playrHeight_ = player ? player->transform().position().y + 0.2f : 2.0f;
  for (Rigidbody* rb : engine().FindObjectsOfType<Rigidbody>(true)) {
    GameObject& o = rb->gameObject();
    // Kinematic bodies get no stored pose, so Lift can only raise them in place.
    if (rb->isKinematic() || !o.CompareTag("Interactable")) continue;
    starts_.push_back({Ref<GameObject>(&o), o.transform().position(), o.transform().rotation()});
  }
}

const GlitchCheck::StartPose* GlitchCheck::StartOf(const GameObject& o) const {
  for (const StartPose& s : starts_)
    if (s.object.get() == &o) return &s;
  return nullptr;
}

bool GlitchCheck::FloorBelow(const Vec3& p, const GameObject& self, const Rigidbody* body) {
  // With p.y at 1.2 and the volume at -3 the ray is 4.2 long, so it ends at the volume's own
  // height.
  const float depth = p.y - transform().position().y;
  if (depth <= 0) return true;
  engine().System<PhysicsWorld>().RaycastAll(p, Vec3(0, -1, 0), hits_, depth);
  for (const RaycastHit& h : hits_) {
    // The volume and the falling body must not count as floor, or every spot would look supported.
    if (h.gameObject == &gameObject() || (body && h.rigidbody == body)) continue;
    if (h.gameObject && (h.gameObject == &self || h.gameObject->IsChildOf(self))) continue;
    return true;
  }
  return false;
}

void GlitchCheck::Lift(GameObject& o) {
  const bool player = o.CompareTag("Playr");
  if (!player && !o.CompareTag("Interactable")) return;
  // A catch is logged however the volume is built: a trigger sees the player before any
  // contact could.
  if (player) log::Info("GlitchCollision!");
  Transform& tr = o.transform();
  Vec3 p = tr.position();
  p.y = playrHeight_;
  if (player) {
    // Lifted over the hole they fell through, they would only fall in again.
    auto* motor = o.GetComponent<RBCharacterController>();
    if (motor && !FloorBelow(p, o, nullptr)) {
      motor->ReturnToLastGround();
    } else {
      tr.SetPosition(p);
    }
    return;
  }
  Rigidbody* rb = player ? nullptr : o.GetComponent<Rigidbody>();
  const StartPose* start = player ? nullptr : StartOf(o);
  if (start && !FloorBelow(p, o, rb)) {
    tr.SetPosition(start->position);
    tr.SetRotation(start->rotation);
  } else {
    tr.SetPosition(p);
  }
  if (rb) {
    // Without this the body would keep its falling speed at the new place.
    rb->SetVelocity(Vec3(0));
    rb->SetAngularVelocity(Vec3(0));
  }
}

void GlitchCheck::OnTriggerEnter(Collider& other) {
  // A body's colliders may sit on its children: lift the body, not the child.
  Rigidbody* rb = other.attachedRigidbody();
  Lift(rb ? rb->gameObject() : other.gameObject());
}

void GlitchCheck::OnCollisionStay(const Collision& c) {
  if (c.rigidbody) {
    Lift(c.rigidbody->gameObject());
  } else if (c.gameObject) {
    Lift(*c.gameObject);
  }
}

}  // namespace hush
