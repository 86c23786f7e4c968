/*
 * Feeds a stick position to the motor on the same object once per Update. GrabSpeed stores the
 * position; Update sends it through Move and then clears it, so a report counts once. StartRun and
 * StopRun change only the motor's speed. Without a motor, Update returns before touching `axis`.
 */
#include "player/TouchMovement.h"

#include "platform/reflect/TypeBuilder.h"
#include "platform/ui/TouchJoystick.h"
#include "player/RBCharacterController.h"

namespace hush {

void TouchMovement::Reflect(TypeBuilder<TouchMovement>& t) {
  t.Field("active", &TouchMovement::active)
      .Field("axis", &TouchMovement::axis)
      .Field("moveDirection", &TouchMovement::moveDirection)
      .Field("myJoystick", &TouchMovement::myJoystick)
      .Plays<MovementRole>();
  t.Method("GrabSpeed", &TouchMovement::GrabSpeed)
      .Method("StartRun", &TouchMovement::StartRun)
      .Method("StopRun", &TouchMovement::StopRun);
}

void TouchMovement::Awake() {
  motor_ = GetComponent<RBCharacterController>();
}

void TouchMovement::GrabSpeed(Vec3 newAxis) {
  axis = Vec2(newAxis.x, newAxis.y);
}

void TouchMovement::StartRun() {
  if (RBCharacterController* m = motor_.get()) m->RunSpeed();
}

void TouchMovement::StopRun() {
  if (RBCharacterController* m = motor_.get()) m->WalkSpeed();
}

void TouchMovement::Update() {
  RBCharacterController* motor = motor_.get();
  if (!motor) return;
  // Off the ground or while inactive, the motor still gets a Move, with zero input.
  moveDirection = motor->_isGrounded && active ? Vec3(axis.x, axis.y, 0) : Vec3(0);
  motor->Move(moveDirection);
  axis = Vec2(0, 0);
}

}  // namespace hush
