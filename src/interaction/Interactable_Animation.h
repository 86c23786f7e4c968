#pragma once
// Clip animations of an interactable: an idle clip from the start, an action clip and a
// refusal clip, played by the clip player of `_AnimationObject`.

#include "platform/anim/AnimationClip.h"
#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"
#include "roles/InteractableActionRole.h"

namespace hush {

class Animation;

class Interactable_Animation : public Behaviour, public InteractableActionRole {
  HUSH_COMPONENT(Interactable_Animation, Behaviour)
 public:
  static void Reflect(TypeBuilder<Interactable_Animation>& t);

  /// Object whose clip player plays the clips (one is added when missing); none: this one.
  Ref<GameObject> AnimationObject_;
  /// Clips, each optional.
  AnimClipRef AnimationIdle_, AnimationAction_, AnimationLocked_;
  /// The clip player.
  Ref<Animation> Animation_;

  /// Plays the action clip, or stops the animation when there is none.
  void Action() override;
  /// Plays the refusal clip, or stops the animation when there is none.
  void Locked();

  void Awake() override;

 private:
  void PlayOrStop(const AnimClipRef& clip);
};

}  // namespace hush
