#pragma once
// Removes an interactable (its own removal: icon and object).

#include "events/EventAction.h"

namespace hush {

class Interactable;

class Event_DestroyInteractable : public EventAction {
  HUSH_COMPONENT(Event_DestroyInteractable, EventAction)
 public:
  static void Reflect(TypeBuilder<Event_DestroyInteractable>& t);

  /// The interactable removed.
  Ref<Interactable> Interactable_;

  void Action() override;
  void Awake() override;
};

}  // namespace hush
