#pragma once
// Marks a spot for crouching; it takes its place in the action order and does nothing itself.

#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"
#include "roles/InteractableActionRole.h"

namespace hush {

class objCrouch : public Behaviour, public InteractableActionRole {
  HUSH_COMPONENT(objCrouch, Behaviour)
 public:
  static void Reflect(TypeBuilder<objCrouch>& t);

  /// Does nothing.
  void Action() override {}
};

}  // namespace hush
