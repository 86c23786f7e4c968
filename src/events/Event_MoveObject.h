#pragma once
// Pushes another object: gives it a new rigid body and one continuous force along a chosen
// direction of its own axes (the target carries no rigid body before).

#include "events/Direction.h"
#include "events/EventAction.h"

namespace hush {

class Event_MoveObject : public EventAction {
  HUSH_COMPONENT(Event_MoveObject, EventAction)
 public:
  static void Reflect(TypeBuilder<Event_MoveObject>& t);

  /// The object pushed.
  Ref<GameObject> Object_;
  /// Force, newtons.
  float MovePower_ = 0.0f;
  /// Which way, in the target's own axes.
  Direction selectDirection;
  /// Unit direction derived from selectDirection at creation.
  Vec3 Direction_{0, 0, 0};

  void Action() override;
  void Awake() override;
};

}  // namespace hush
