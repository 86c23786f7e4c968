/*
 * Carries the view's reports to one event: Awake finds the event and marks it as needing a look,
 * then Activate and Deactivate keep the event's look flag in step with the view.
 */
#include "events/EventerRaycast.h"

#include "events/Eventer.h"
#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"

namespace hush {

void EventerRaycast::Reflect(TypeBuilder<EventerRaycast>& t) {
  t.Field("_Activated", &EventerRaycast::Activated_)
      .Field("myEvent", &EventerRaycast::myEvent)
      .Method("Activate", &EventerRaycast::Activate)
      .Method("Deactivate", &EventerRaycast::Deactivate);
}

void EventerRaycast::Awake() {
  myEvent = GetComponentInParent<Eventer>(true);
  if (!myEvent) {
    log::Warning("EventerRaycast on {} has no Eventer on it or above; it switches itself off",
                 gameObject().path());
    gameObject().SetActive(false);
    return;
  }
  myEvent->UseRaycast_ = true;
}

void EventerRaycast::Activate() {
  // Asks the event to fire only on the change to looked at; repeated calls while the view stays do
  // nothing.
  if (Activated_) return;
  Eventer* e = myEvent.get();
  if (!e) return;
  Activated_ = true;
  e->Raycast_ = true;
  e->Action();
}

void EventerRaycast::Deactivate() {
  Activated_ = false;
  if (Eventer* e = myEvent.get()) e->Raycast_ = false;
}

}  // namespace hush
