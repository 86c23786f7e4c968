/*
 * Exposes the switch for taking pointers to reflection by name.
 */
#include "platform/ui/UiInteractive.h"

#include "platform/reflect/TypeBuilder.h"

namespace hush {

void UiInteractive::Reflect(TypeBuilder<UiInteractive>& t) {
  t.Field("interactable", &UiInteractive::interactable);
}

}  // namespace hush
