#pragma once
// Brings a door to a wanted state: unlocks it (unless it is to end locked), opens or closes
// it when it is not already so, and locks it last when asked.

#include "events/EventAction.h"

namespace hush {

class objDoor;

class Event_Door : public EventAction {
  HUSH_COMPONENT(Event_Door, EventAction)
 public:
  static void Reflect(TypeBuilder<Event_Door>& t);

  /// The door.
  Ref<objDoor> Door_;
  /// Wanted state: open (true) or closed.
  bool Open_ = false;
  /// Locked afterwards (true) or unlocked.
  bool Lock_ = false;

  void Action() override;
  void Awake() override;
};

}  // namespace hush
