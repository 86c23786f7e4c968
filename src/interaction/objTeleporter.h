#pragma once
// Moves the player to `_target` (its position and heading) behind a brief closing of the
// eyes, crouched or standing, with the controls locked or given back.

#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"
#include "roles/InteractableActionRole.h"

namespace hush {

class Player;

class objTeleporter : public Behaviour, public InteractableActionRole {
  HUSH_COMPONENT(objTeleporter, Behaviour)
 public:
  static void Reflect(TypeBuilder<objTeleporter>& t);

  /// Where the player goes (position and world yaw).
  Ref<GameObject> target_;
  /// Kept for level data; the player's teleport always takes the target's height.
  bool modifyYPosition = false;
  /// Crouch to `_crouchHeight` there; false: stand.
  bool crouch = false;
  /// Controls stay locked (and the hands hidden) after the teleport.
  bool lockMovement_ = false;
  /// Crouched height, units.
  float crouchHeight_ = 0.4f;
  /// The player on the object tagged "Playr".
  Ref<Player> _playr;

  /// Teleports the player.
  void Action() override;

  void Awake() override;
};

}  // namespace hush
