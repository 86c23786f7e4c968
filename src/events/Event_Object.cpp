/*
 * Sets the target's active state to State_ on each Action; it does not toggle, so a repeat asks
 * for the same state.
 */
#include "events/Event_Object.h"

#include "platform/reflect/TypeBuilder.h"

namespace hush {

void Event_Object::Reflect(TypeBuilder<Event_Object>& t) {
  t.Field("_Object", &Event_Object::Object_)
      .Field("_State", &Event_Object::State_)
      .Plays<InteractableActionRole>();
}

void Event_Object::Awake() {
  if (!Object_) WarnMissing("_Object");
}

void Event_Object::Action() {
  if (GameObject* o = Object_.get()) o->SetActive(State_);
}

}  // namespace hush
