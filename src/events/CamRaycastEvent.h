#pragma once
// On the player's view camera: every frame one ray through the centre of the view, 20 units
// long; an object tagged "EventRaycast" it hits is looked at, and its EventerRaycast is told.

#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"

namespace hush {

class Camera;
class EventerRaycast;
class PhysicsWorld;

class CamRaycastEvent : public Behaviour {
  HUSH_COMPONENT(CamRaycastEvent, Behaviour)
 public:
  static void Reflect(TypeBuilder<CamRaycastEvent>& t);

  /// Length of the look ray, units.
  static constexpr float kRayLength = 20.0f;

  /// An "EventRaycast" object is in the centre of view.
  bool Activated_ = false;
  /// The look trigger it activated, or null.
  Ref<EventerRaycast> LastEventer_;
  /// The object the last ray hit, or null.
  Ref<GameObject> LastHit_;

  void Awake() override;
  void Update() override;

 private:
  Ref<Camera> cam_;
  PhysicsWorld* physics_ = nullptr;
};

}  // namespace hush
