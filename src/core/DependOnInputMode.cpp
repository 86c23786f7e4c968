/*
 * Checks the interaction controller's mode once and deactivates the object on a mismatch.
 */
#include "core/DependOnInputMode.h"

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "roles/InteractionsRole.h"

namespace hush {

void DependOnInputMode::Reflect(TypeBuilder<DependOnInputMode>& t) {
  t.Field("_InputMode", &DependOnInputMode::InputMode_);
}

void DependOnInputMode::Update() {
  if (decided_) return;
  decided_ = true;
  const RoleRef<InteractionsRole> interactions =
      FindRoleBelow<InteractionsRole>(engine().FindWithTag("Playr"));
  // Finding no controller counts as a mismatch, so the object goes off whatever InputMode_ holds.
  if (interactions && interactions->inputMode() == InputMode_) return;
  gameObject().SetActive(false);
}

}  // namespace hush
