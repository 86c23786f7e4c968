#include "enemies/GlitchCheck.h"

#include "platform/base/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"

namespace hush {

void GlitchCheck::Reflect(TypeBuilder<GlitchCheck>& t) {
  t.Field("_playrHeight", &GlitchCheck::playrHeight_).Plays<PushExemptRole>();
}

void GlitchCheck::Start() {
  GameObject* player = engine().FindWithTag("Playr");
  playrHeight_ = player ? player->transform().position().y + 0.2f : 2.0f;
}

void GlitchCheck::Lift(GameObject& o, bool contact) {
  const bool player = o.CompareTag("Playr");
  if (!player && !o.CompareTag("Interactable")) return;
  if (player && contact) log::Info("GlitchCollision!");
  Transform& tr = o.transform();
  Vec3 p = tr.position();
  p.y = playrHeight_;
  tr.SetPosition(p);
  if (player) return;
  if (Rigidbody* rb = o.GetComponent<Rigidbody>()) {
    rb->SetVelocity(Vec3(0));
    rb->SetAngularVelocity(Vec3(0));
  }
}

void GlitchCheck::OnTriggerEnter(Collider& other) {
  // A body's colliders may sit on its children: lift the body, not the child.
  Rigidbody* rb = other.attachedRigidbody();
  Lift(rb ? rb->gameObject() : other.gameObject(), false);
}

void GlitchCheck::OnCollisionStay(const Collision& c) {
  if (c.rigidbody) {
    Lift(c.rigidbody->gameObject(), true);
  } else if (c.gameObject) {
    Lift(*c.gameObject, true);
  }
}

}  // namespace hush
