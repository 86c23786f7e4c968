/*
 * Fixes the push direction in Awake and, on each Action, makes sure that the target has a rigid
 * body and applies the force to it.
 */
#include "events/Event_MoveObject.h"

#include "platform/base/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/TypeBuilder.h"

namespace hush {

void Event_MoveObject::Reflect(TypeBuilder<Event_MoveObject>& t) {
  t.Field("_Object", &Event_MoveObject::Object_)
      .Field("_MovePower", &Event_MoveObject::MovePower_)
      .Field("selectDirection", &Event_MoveObject::selectDirection)
      .Field("_Direction", &Event_MoveObject::Direction_)
      .Plays<InteractableActionRole>();
}

void Event_MoveObject::Awake() {
  // Later changes to selectDirection have no effect; with no flag set the direction, and so the
  // force, is zero.
  Direction_ = selectDirection.Vector();
  if (!Object_) WarnMissing("_Object");
}

void Event_MoveObject::Action() {
  GameObject* target = Object_.get();
  if (!target) return;
  // A second body on one object would be a broken object; push the one it has instead.
  Rigidbody* body = target->GetComponent<Rigidbody>();
  // A body added here is found again by the next Action, which then takes the warning branch.
  if (!body) {
    body = target->AddComponent<Rigidbody>();
  } else {
    log::Warning("Event_MoveObject on {}: {} already has a Rigidbody; pushing that one",
                 gameObject().path(), target->path());
  }
  body->AddRelativeForce(Direction_ * MovePower_);
}

}  // namespace hush
