#pragma once
// A look trigger of an event: an object (with a collider, tagged "EventRaycast") that the
// camera's CamRaycastEvent reports as looked at, making the event's look condition true.

#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"

namespace hush {

class Eventer;

class EventerRaycast : public Behaviour {
  HUSH_COMPONENT(EventerRaycast, Behaviour)
 public:
  static void Reflect(TypeBuilder<EventerRaycast>& t);

  /// The player looks at this object.
  bool Activated_ = false;
  /// The event on this object or the nearest one above it.
  Ref<Eventer> myEvent;

  /// The view came onto this object: sets the look condition and asks the event to fire.
  void Activate();
  /// The view left it: clears the look condition.
  void Deactivate();

  void Awake() override;
};

}  // namespace hush
