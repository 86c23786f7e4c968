#pragma once
// Base of the event actions (Event_*): one thing done when an owner, a scripted event or an
// interactable, calls Action(). An action whose target is not set does nothing.

#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"
#include "roles/InteractableActionRole.h"

namespace hush {

class EventAction : public Behaviour, public InteractableActionRole {
  HUSH_COMPONENT(EventAction, Behaviour)
 public:
  static void Reflect(TypeBuilder<EventAction>& t);

 protected:
  /// One warning naming the object and what is missing: the action then does nothing.
  void WarnMissing(const char* what) const;
};

}  // namespace hush
