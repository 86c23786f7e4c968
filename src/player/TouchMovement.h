#pragma once
// Movement of the touchscreen mode: the movement stick reports its position every frame it is
// held (bound to GrabSpeed), and this hands it to the motor; a frame without a report stops
// the player. The run button's press and release are bound to StartRun and StopRun.

#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"
#include "roles/MovementRole.h"

namespace hush {

class RBCharacterController;
class TouchJoystick;

class TouchMovement : public Behaviour, public MovementRole {
  HUSH_COMPONENT(TouchMovement, Behaviour)
 public:
  static void Reflect(TypeBuilder<TouchMovement>& t);

  /// Follow the stick.
  bool active = true;
  /// The stick position received this frame, each axis -1..1.
  Vec2 axis{0, 0};
  /// The input handed to the motor (x sideways, y forward).
  Vec3 moveDirection{0, 0, 0};
  /// The movement stick.
  Ref<TouchJoystick> myJoystick;

  /// Receives the stick position (x, y; z ignored).
  void GrabSpeed(Vec3 newAxis);
  void StartRun();
  void StopRun();

  MovementKind movementKind() const override { return MovementKind::Touch; }
  void Awake() override;
  void Update() override;

 private:
  Ref<RBCharacterController> motor_;
};

}  // namespace hush
