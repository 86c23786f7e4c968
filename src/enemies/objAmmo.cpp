#include "enemies/objAmmo.h"

#include "platform/base/Log.h"
#include "platform/reflect/Role.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "roles/AmmunitionRole.h"

namespace hush {

void objAmmo::Reflect(TypeBuilder<objAmmo>& t) {
  t.Field("_AmmunitionAmount", &objAmmo::AmmunitionAmount_)
      .Plays<InteractableActionRole>()
      .Plays<AmmoBoxRole>();
}

void objAmmo::Action() {
  GameObject* player = engine().FindWithTag("Playr");
  AmmunitionRole* gun = player ? FindRoleBelow<AmmunitionRole>(player).get() : nullptr;
  if (!gun) {
    log::Warning("{}: no gun to take the ammunition; the box stays", gameObject().path());
    return;
  }
  gun->AddAmmo(AmmunitionAmount_);
  // Switched off first so the focus ray and later searches this frame no longer find it.
  gameObject().SetActive(false);
  Destroy(&gameObject());
}

}  // namespace hush
