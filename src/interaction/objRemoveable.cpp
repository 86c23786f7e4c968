/*
 * Lets the object drop when acted on and switches it off after a delay. Awake finds the two
 * physics components, and Action changes them and starts Vanish, which does the waiting.
 */
#include "interaction/objRemoveable.h"

#include "platform/base/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"

namespace hush {

void objRemoveable::Reflect(TypeBuilder<objRemoveable>& t) {
  t.Field("myCol", &objRemoveable::myCol)
      .Field("myRB", &objRemoveable::myRB)
      .Plays<InteractableActionRole>();
  t.Method("Action", &objRemoveable::Action);
}

void objRemoveable::Awake() {
  myCol = GetComponent<Collider>();
  myRB = GetComponent<Rigidbody>();
  if (!myCol || !myRB) {
    log::Warning("Component is missing on Item!");
    // Removes this behaviour, not the object.
    Destroy(this);
  }
}

void objRemoveable::Action() {
  if (Rigidbody* rb = myRB.get()) rb->SetIsKinematic(false);
  // With its collider off, the object falls through what is below instead of landing on it.
  if (Collider* c = myCol.get()) c->SetEnabled(false);
  StartRoutine(Vanish());
}

Routine objRemoveable::Vanish() {
  co_await Wait(kVanishAfter);
  gameObject().SetActive(false);
}

}  // namespace hush
