#pragma once
// An object picked up that switches another one on: it vanishes (after its pickup sound has
// played to its end) and `goToEnable` is activated.

#include "platform/audio/AudioClip.h"
#include "platform/reflect/TypeOf.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "roles/InteractableActionRole.h"

namespace hush {

class AudioSource;
class Collider;
class MeshRenderer;

class objEnabler : public Behaviour, public InteractableActionRole {
  HUSH_COMPONENT(objEnabler, Behaviour)
 public:
  static void Reflect(TypeBuilder<objEnabler>& t);

  /// Played once on the action; optional.
  ClipRef pickupSound;
  /// The object switched on (set in the scene).
  Ref<GameObject> goToEnable;
  /// The object's own audio source, renderer and collider.
  Ref<AudioSource> audSource;
  Ref<MeshRenderer> myRen;
  Ref<Collider> myCol;

  /// Hides the object, activates `goToEnable` and removes the object.
  void Action() override;

  void Awake() override;

 private:
  Routine Removal();
};

}  // namespace hush
