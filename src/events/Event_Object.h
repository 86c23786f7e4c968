#pragma once
// Switches another object on or off.

#include "events/EventAction.h"

namespace hush {

class Event_Object : public EventAction {
  HUSH_COMPONENT(Event_Object, EventAction)
 public:
  static void Reflect(TypeBuilder<Event_Object>& t);

  /// The object switched.
  Ref<GameObject> Object_;
  /// On (true) or off.
  bool State_ = true;

  void Action() override;
  void Awake() override;
};

}  // namespace hush
