/*
 * Destroys one referenced object on unlocking; without InteractableActionRole it stays out of the
 * ordered actions, and a target already gone is skipped.
 */
#include "interaction/Interactable_UnlockRemove.h"

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"

namespace hush {

void Interactable_UnlockRemove::Reflect(TypeBuilder<Interactable_UnlockRemove>& t) {
  t.Field("_Object", &Interactable_UnlockRemove::Object_);
  t.Method("Action", &Interactable_UnlockRemove::Action);
}

void Interactable_UnlockRemove::Action() {
  if (GameObject* o = Object_.get()) engine().Destroy(o);
}

}  // namespace hush
