/*
 * Hands the teleport to the Player found by tag in Awake, along with this object's target, crouch
 * and lock settings.
 */
#include "interaction/objTeleporter.h"

#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "player/Player.h"

namespace hush {

void objTeleporter::Reflect(TypeBuilder<objTeleporter>& t) {
  t.Field("_target", &objTeleporter::target_)
      .Field("modifyYPosition", &objTeleporter::modifyYPosition)
      .Field("crouch", &objTeleporter::crouch)
      .Field("_lockMovement", &objTeleporter::lockMovement_)
      .Field("_crouchHeight", &objTeleporter::crouchHeight_)
      .Field("_playr", &objTeleporter::_playr)
      .Plays<InteractableActionRole>();
  t.Method("Action", &objTeleporter::Action);
}

void objTeleporter::Awake() {
  if (GameObject* p = engine().FindWithTag("Playr")) _playr = p->GetComponent<Player>();
  // A warning is enough here, as Action reads target_ again and a target set later is used.
  if (!target_)
    log::Warning("{}: objTeleporter has no _target; acting on it does nothing",
                 gameObject().path());
}

void objTeleporter::Action() {
  Player* p = _playr.get();
  GameObject* target = target_.get();
  // Without a player or a target the action does nothing.
  if (!p || !target) return;
  p->Teleport(target, crouch, crouchHeight_, lockMovement_);
}

}  // namespace hush
