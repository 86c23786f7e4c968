#pragma once
// A zone trigger of an event: the player (a collider tagged "Playr") walking into this
// object's trigger collider makes the event's zone condition true and asks it to fire.

#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"

namespace hush {

class Eventer;

class EventerCollision : public Behaviour {
  HUSH_COMPONENT(EventerCollision, Behaviour)
 public:
  static void Reflect(TypeBuilder<EventerCollision>& t);

  /// The player is inside this zone.
  bool Activated_ = false;
  /// The event on this object or the nearest one above it.
  Ref<Eventer> myEvent;

  void Awake() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void OnDisable() override;

 private:
  void LetGo();
};

}  // namespace hush
