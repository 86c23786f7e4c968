#pragma once
// A button on a wall: acting on it runs its scene-bound callbacks.

#include "platform/reflect/CallbackList.h"
#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"
#include "roles/InteractableActionRole.h"

namespace hush {

class objSpriteBtn : public Behaviour, public InteractableActionRole {
  HUSH_COMPONENT(objSpriteBtn, Behaviour)
 public:
  static void Reflect(TypeBuilder<objSpriteBtn>& t);

  /// Callbacks run on every press.
  CallbackList myEvent;

  /// Runs `myEvent`.
  void Action() override;
};

}  // namespace hush
