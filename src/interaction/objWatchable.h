#pragma once
// An object inspected close to the eyes when acted on; with `rotateOnPickup` it turns slowly.

#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"
#include "roles/InteractableActionRole.h"

namespace hush {

class Interactions;

class objWatchable : public Behaviour, public InteractableActionRole {
  HUSH_COMPONENT(objWatchable, Behaviour)
 public:
  static void Reflect(TypeBuilder<objWatchable>& t);

  /// The object turns slowly while inspected.
  bool rotateOnPickup = true;
  /// The interaction controller below the object tagged "Playr".
  Ref<Interactions> _interactions;

  /// Inspects the object.
  void Action() override;

  void Awake() override;
};

}  // namespace hush
