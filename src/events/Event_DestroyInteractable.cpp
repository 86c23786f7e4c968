/*
 * Calls Destroy on the chosen interactable when the action runs; with none set, Awake warns and
 * Action does nothing.
 */
#include "events/Event_DestroyInteractable.h"

#include "interaction/Interactable.h"
#include "platform/reflect/TypeBuilder.h"

namespace hush {

void Event_DestroyInteractable::Reflect(TypeBuilder<Event_DestroyInteractable>& t) {
  t.Field("_Interactable", &Event_DestroyInteractable::Interactable_)
      .Plays<InteractableActionRole>();
}

void Event_DestroyInteractable::Awake() {
  if (!Interactable_) WarnMissing("_Interactable");
}

void Event_DestroyInteractable::Action() {
  if (Interactable* i = Interactable_.get()) i->Destroy();
}

}  // namespace hush
