#pragma once
// Plays a clip on another object's clip player (one is added to it when missing).

#include "events/EventAction.h"
#include "platform/anim/AnimationClip.h"

namespace hush {

class Animation;

class Event_Animation : public EventAction {
  HUSH_COMPONENT(Event_Animation, EventAction)
 public:
  static void Reflect(TypeBuilder<Event_Animation>& t);

  /// The object animated.
  Ref<GameObject> AnimationObject_;
  /// The clip played, registered on that object's player under its own name.
  AnimClipRef AnimationClip_;
  /// The target's clip player, taken at creation.
  Ref<Animation> Animation_;

  void Action() override;
  void Awake() override;
};

}  // namespace hush
