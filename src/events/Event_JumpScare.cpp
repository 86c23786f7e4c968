/*
 * Hides the scare object in Awake; Action starts a routine that shows it for a while and hides it
 * again.
 */
#include "events/Event_JumpScare.h"

#include "platform/reflect/TypeBuilder.h"

namespace hush {

void Event_JumpScare::Reflect(TypeBuilder<Event_JumpScare>& t) {
  t.Field("_Object", &Event_JumpScare::Object_)
      .Field("_time", &Event_JumpScare::time_)
      .Field("_delay", &Event_JumpScare::delay_);
}

void Event_JumpScare::Awake() {
  if (GameObject* o = Object_.get()) {
    o->SetActive(false);
  } else {
    WarnMissing("_Object");
  }
}

void Event_JumpScare::Action() {
  if (Object_) StartRoutine(Scare());
}

Routine Event_JumpScare::Scare() {
  // With delay_ 2 and time_ 1 it shows from about 2 s to 3 s; the reference is read again after
  // each wait because the object may be gone.
  co_await Wait(delay_);
  if (GameObject* o = Object_.get()) o->SetActive(true);
  co_await Wait(time_);
  if (GameObject* o = Object_.get()) o->SetActive(false);
}

}  // namespace hush
