/*
 * Registers an Action with an empty body under the interactable action role.
 */
#include "interaction/objCrouch.h"

#include "platform/reflect/TypeBuilder.h"

namespace hush {

void objCrouch::Reflect(TypeBuilder<objCrouch>& t) {
  t.Plays<InteractableActionRole>();
  t.Method("Action", &objCrouch::Action);
}

}  // namespace hush
