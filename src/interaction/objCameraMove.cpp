/*
 * An action that starts or ends the fixed camera through the Interactions found in Awake; without
 * one it does nothing.
 */
#include "interaction/objCameraMove.h"

#include "interaction/Interactions.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"

namespace hush {

void objCameraMove::Reflect(TypeBuilder<objCameraMove>& t) {
  t.Field("_CamTransform", &objCameraMove::CamTransform_)
      .Field("_fixedCam", &objCameraMove::fixedCam_)
      .Field("_interactions", &objCameraMove::_interactions)
      .Plays<InteractableActionRole>();
  t.Method("Action", &objCameraMove::Action);
}

void objCameraMove::Awake() {
  if (GameObject* p = engine().FindWithTag("Playr"))
    _interactions = p->GetComponentInChildren<Interactions>(true);
}

void objCameraMove::Action() {
  Interactions* i = _interactions.get();
  if (!i) return;
  // The flag is this object's fixed role, not the view's current state, so entering and leaving
  // take two objects or a changed flag.
  if (fixedCam_) {
    i->FixedCamOff();
  } else {
    i->FixedCam(CamTransform_.get());
  }
}

}  // namespace hush
