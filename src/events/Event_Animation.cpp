/*
 * Prepares a clip player on the target in Awake and plays the clip through it in Action; with no
 * target or clip, Action does nothing.
 */
#include "events/Event_Animation.h"

#include "platform/anim/Animation.h"
#include "platform/reflect/TypeBuilder.h"

namespace hush {

void Event_Animation::Reflect(TypeBuilder<Event_Animation>& t) {
  t.Field("_AnimationObject", &Event_Animation::AnimationObject_)
      .Field("_AnimationClip", &Event_Animation::AnimationClip_)
      .Field("_Animation", &Event_Animation::Animation_)
      .Plays<InteractableActionRole>();
}

void Event_Animation::Awake() {
  GameObject* target = AnimationObject_.get();
  if (!target) {
    WarnMissing("_AnimationObject");
    return;
  }
  Animation* player = target->GetComponent<Animation>();
  if (!player) {
    player = target->AddComponent<Animation>();
    // Only an added player has automatic play switched off; one already there keeps its setting.
    player->playAutomatically = false;
  }
  Animation_ = player;
  // Action plays by this same name, so the clip must be set before Awake.
  if (AnimationClip_) player->AddClip(AnimationClip_, AnimationClip_->name());
}

void Event_Animation::Action() {
  Animation* player = Animation_.get();
  if (player && AnimationClip_) player->Play(AnimationClip_->name());
}

}  // namespace hush
