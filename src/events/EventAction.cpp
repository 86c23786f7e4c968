#include "events/EventAction.h"

#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"

namespace hush {

void EventAction::Reflect(TypeBuilder<EventAction>& t) {
  t.Method("Action", &EventAction::Action).Plays<InteractableActionRole>();
}

void EventAction::WarnMissing(const char* what) const {
  log::Warning("{} on {}: {} is not set; it does nothing", type().name, gameObject().path(), what);
}

}  // namespace hush
