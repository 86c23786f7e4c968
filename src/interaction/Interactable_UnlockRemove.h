#pragma once
// An object destroyed when the interactable beside this component unlocks (a chain, a board).

#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"

namespace hush {

class Interactable_UnlockRemove : public Behaviour {
  HUSH_COMPONENT(Interactable_UnlockRemove, Behaviour)
 public:
  static void Reflect(TypeBuilder<Interactable_UnlockRemove>& t);

  /// The object to destroy.
  Ref<GameObject> Object_;

  /// Destroys `_Object`.
  void Action();
};

}  // namespace hush
