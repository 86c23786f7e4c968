#pragma once
// Moves the view to a fixed point (`_CamTransform`), or, with `_fixedCam` set, gives the
// view back.

#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"
#include "roles/InteractableActionRole.h"

namespace hush {

class Interactions;

class objCameraMove : public Behaviour, public InteractableActionRole {
  HUSH_COMPONENT(objCameraMove, Behaviour)
 public:
  static void Reflect(TypeBuilder<objCameraMove>& t);

  /// Where the view goes.
  Ref<GameObject> CamTransform_;
  /// This object ends the fixed camera instead of starting it.
  bool fixedCam_ = false;
  /// The interaction controller below the object tagged "Playr".
  Ref<Interactions> _interactions;

  /// Enters or leaves the fixed camera.
  void Action() override;

  void Awake() override;
};

}  // namespace hush
