#pragma once
// Moves the player to a target behind two quick blinks, and with a Timer back again later.
// An event waits for a timed teleport to bring the player back before it switches off.

#include "events/EventAction.h"
#include "platform/routine/Routine.h"

namespace hush {

class Player;

class Event_Teleport : public EventAction {
  HUSH_COMPONENT(Event_Teleport, EventAction)
 public:
  static void Reflect(TypeBuilder<Event_Teleport>& t);

  /// Where to.
  Ref<GameObject> TargetTransform_;
  /// Keep the player's height instead of the target's.
  bool StaticY_ = false;
  /// Seconds until the player is brought back; <= 0: never.
  float Timer = 0.0f;
  /// A teleport of this component is in progress.
  bool Active_ = false;
  /// Where the player stood before the teleport.
  Vec3 OriginalPosition_{0, 0, 0};
  /// The object tagged "Playr" and its Player.
  Ref<GameObject> Player_;
  Ref<Player> PlayerScript_;

  void Action() override;
  void Awake() override;
  /// A teleport cut short by switching the object off is over.
  void OnDisable() override;

 private:
  Routine Teleport();
};

}  // namespace hush
