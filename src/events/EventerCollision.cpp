#include "events/EventerCollision.h"

#include "events/Eventer.h"
#include "platform/base/Log.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/TypeBuilder.h"

namespace hush {

void EventerCollision::Reflect(TypeBuilder<EventerCollision>& t) {
  t.Field("_Activated", &EventerCollision::Activated_).Field("myEvent", &EventerCollision::myEvent);
}

void EventerCollision::Awake() {
  myEvent = GetComponentInParent<Eventer>(true);
  if (!myEvent) {
    log::Warning("EventerCollision on {} has no Eventer on it or above; it switches itself off",
                 gameObject().path());
    gameObject().SetActive(false);
    return;
  }
  myEvent->UseCollision_ = true;
}

void EventerCollision::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("Playr") || Activated_) return;
  Eventer* e = myEvent.get();
  if (!e) return;
  Activated_ = true;
  e->Collision_ = true;
  e->Action();
}

void EventerCollision::OnTriggerExit(Collider& other) {
  if (!other.gameObject().CompareTag("Playr")) return;
  LetGo();
}

void EventerCollision::OnDisable() {
  // A zone switched off hears no exit (its object is inactive when the exit is paid): let go
  // here, or the flag would outlast the player and turn the event's zone condition true
  // later, and a player still inside when it comes back on enters afresh.
  LetGo();
}

void EventerCollision::LetGo() {
  if (!Activated_) return;
  Activated_ = false;
  // Zones of one event share the flag: leaving any of them clears it.
  if (Eventer* e = myEvent.get()) e->Collision_ = false;
}

}  // namespace hush
