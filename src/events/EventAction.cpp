#include "events/EventAction.h"

#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"

namespace hush {

void EventAction::Reflect(TypeBuilder<EventAction>& t) {
  // Each kind an interactable runs declares the role itself; the others (fades, jump scares,
  // ammunition boxes) are for events only, and interactables do not find them.
  t.Method("Action", &EventAction::Action);
}

void EventAction::WarnMissing(const char* what) const {
  log::Warning("{} on {}: {} is not set; it does nothing", type().name, gameObject().path(), what);
}

}  // namespace hush
