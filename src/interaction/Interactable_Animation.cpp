/*
 * Plays clips by name on one clip player that Awake finds or adds. Interactable calls Action as
 * part of the ordered actions and Locked when it refuses.
 */
#include "interaction/Interactable_Animation.h"

#include "platform/anim/Animation.h"
#include "platform/reflect/TypeBuilder.h"

namespace hush {

void Interactable_Animation::Reflect(TypeBuilder<Interactable_Animation>& t) {
  t.Field("_AnimationObject", &Interactable_Animation::AnimationObject_)
      .Field("_AnimationIdle", &Interactable_Animation::AnimationIdle_)
      .Field("_AnimationAction", &Interactable_Animation::AnimationAction_)
      .Field("_AnimationLocked", &Interactable_Animation::AnimationLocked_)
      .Field("_Animation", &Interactable_Animation::Animation_)
      .Plays<InteractableActionRole>();
  t.Method("Action", &Interactable_Animation::Action)
      .Method("Locked", &Interactable_Animation::Locked);
}

void Interactable_Animation::Awake() {
  GameObject* target = AnimationObject_ ? AnimationObject_.get() : &gameObject();
  Animation* anim = target->GetComponent<Animation>();
  if (!anim) {
    anim = target->AddComponent<Animation>();
    anim->playAutomatically = false;
  }
  Animation_ = anim;
  // Clips are played by name, so each one set has to be added before a Play call can find it.
  for (const AnimClipRef* c : {&AnimationIdle_, &AnimationAction_, &AnimationLocked_}) {
    if (*c) anim->AddClip(*c, (*c)->name());
  }
  if (AnimationIdle_) anim->Play(AnimationIdle_->name());
}

// A missing clip stops the player, so a running idle clip ends too rather than going on through
// the action.
void Interactable_Animation::PlayOrStop(const AnimClipRef& clip) {
  Animation* anim = Animation_.get();
  if (!anim) return;
  if (clip) {
    anim->Play(clip->name());
  } else {
    anim->Stop();
  }
}

void Interactable_Animation::Action() {
  PlayOrStop(AnimationAction_);
}
void Interactable_Animation::Locked() {
  PlayOrStop(AnimationLocked_);
}

}  // namespace hush
