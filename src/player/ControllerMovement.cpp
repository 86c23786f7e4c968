/*
 * Turns two axes or four buttons into a sideways and a forward amount for the
 * RBCharacterController on the same object. SetBindings only fills the fields that Update reads,
 * so new bindings count from the next Update. Input is read only while the motor is grounded and
 * `active` is on; at other times an enabled motor is given a zero move.
 */
#include "player/ControllerMovement.h"

#include "platform/input/InputSystem.h"
#include "platform/input/KeyCodeCodec.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "player/RBCharacterController.h"

namespace hush {

void ControllerMovement::Reflect(TypeBuilder<ControllerMovement>& t) {
  t.Field("active", &ControllerMovement::active)
      .Field("useAxis", &ControllerMovement::useAxis)
      .Field("xAxis", &ControllerMovement::xAxis)
      .Field("yAxis", &ControllerMovement::yAxis)
      .Field("xAxisInv", &ControllerMovement::xAxisInv)
      .Field("yAxisInv", &ControllerMovement::yAxisInv)
      .Field("btnUp", &ControllerMovement::btnUp)
      .Field("btnDown", &ControllerMovement::btnDown)
      .Field("btnLeft", &ControllerMovement::btnLeft)
      .Field("btnRight", &ControllerMovement::btnRight)
      .Field("btnFire1", &ControllerMovement::btnFire1)
      .Field("btnFire2", &ControllerMovement::btnFire2)
      .Plays<MovementRole>();
}

// Replaces the axes and buttons together but leaves `active` alone, so rebinding does not switch
// movement on.
void ControllerMovement::SetBindings(const ControllerBindings& b) {
  useAxis = b.useAxis;
  xAxis = b.xAxis;
  yAxis = b.yAxis;
  xAxisInv = b.xAxisInv;
  yAxisInv = b.yAxisInv;
  btnUp = static_cast<KeyCode>(b.btnUp);
  btnDown = static_cast<KeyCode>(b.btnDown);
  btnLeft = static_cast<KeyCode>(b.btnLeft);
  btnRight = static_cast<KeyCode>(b.btnRight);
  btnFire1 = static_cast<KeyCode>(b.btnFire1);
  btnFire2 = static_cast<KeyCode>(b.btnFire2);
}

void ControllerMovement::Awake() {
  motor_ = GetComponent<RBCharacterController>();
}

void ControllerMovement::Update() {
  RBCharacterController* motor = motor_.get();
  if (!motor) return;
  const InputSystem& in = engine().System<InputSystem>();
  float x = 0, y = 0;
  if (motor->_isGrounded && active) {
    if (useAxis) {
      // A binding learned with one axis leaves the other unnamed.
      x = xAxis.empty() ? 0.0f : in.GetAxisRaw(xAxis);
      y = yAxis.empty() ? 0.0f : in.GetAxisRaw(yAxis);
      if (xAxisInv) x = -x;
      if (yAxisInv) y = -y;
    } else {
      // Opposite buttons held together cancel out: up and down give 1 - 1 = 0.
      y = (in.GetKey(btnUp) ? 1.0f : 0.0f) - (in.GetKey(btnDown) ? 1.0f : 0.0f);
      x = (in.GetKey(btnRight) ? 1.0f : 0.0f) - (in.GetKey(btnLeft) ? 1.0f : 0.0f);
    }
    // The speed is chosen only while grounded and active, so pressing or releasing the run button
    // in the air changes nothing until landing.
    if (in.GetKey(btnFire2)) {
      motor->RunSpeed();
    } else {
      motor->WalkSpeed();
    }
  }
  // The call is made with a zero vector too, so the motor also learns that the input has stopped.
  if (motor->enabled()) motor->Move(Vec3(x, y, 0));
}

}  // namespace hush
