/*
 * Forwards an action on this object to the player's Interactions, passing the object and its
 * `rotateOnPickup` setting.
 */
#include "interaction/objWatchable.h"

#include "interaction/Interactions.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"

namespace hush {

void objWatchable::Reflect(TypeBuilder<objWatchable>& t) {
  t.Field("rotateOnPickup", &objWatchable::rotateOnPickup)
      .Field("_interactions", &objWatchable::_interactions)
      .Plays<InteractableActionRole>();
  t.Method("Action", &objWatchable::Action);
}

void objWatchable::Awake() {
  // Searched once, at Awake; if no object tagged "Playr" exists then, Action does nothing.
  if (GameObject* p = engine().FindWithTag("Playr"))
    _interactions = p->GetComponentInChildren<Interactions>(true);
}

void objWatchable::Action() {
  if (Interactions* i = _interactions.get()) i->LookAtObject(&gameObject(), rotateOnPickup);
}

}  // namespace hush
