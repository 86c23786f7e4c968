#pragma once
// Flashes a scare object: switched off at creation, on after `_delay` seconds, off again
// `_time` seconds later.

#include "events/EventAction.h"
#include "platform/routine/Routine.h"

namespace hush {

class Event_JumpScare : public EventAction {
  HUSH_COMPONENT(Event_JumpScare, EventAction)
 public:
  static void Reflect(TypeBuilder<Event_JumpScare>& t);

  /// The scare object.
  Ref<GameObject> Object_;
  /// Seconds it shows (scaled).
  float time_ = 1.0f;
  /// Seconds before it shows (scaled).
  float delay_ = 0.0f;

  void Action() override;
  void Awake() override;

 private:
  Routine Scare();
};

}  // namespace hush
