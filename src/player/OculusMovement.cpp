/*
 * Turns the touchpad state into a direction for the motor, plus turns and a run toggle on the
 * frame of a click. Update reads the pad each frame and hands the result to RBCharacterController.
 * Turn runs beside it as a routine and blocks input through the shared wait flag until the view is
 * open again.
 */
#include "player/OculusMovement.h"

#include <cmath>

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/vr/VrRuntime.h"
#include "player/Player.h"
#include "player/RBCharacterController.h"

namespace hush {
namespace {

// The touchpad's dead middle and its full-deflection edges.
float Shape(float v) {
  // For example 0.05 gives 0, 0.3 stays 0.3, and 0.6 gives 1.
  if (v > -0.1f && v < 0.1f) return 0;
  if (v > 0.55f) return 1;
  if (v < -0.55f) return -1;
  return v;
}

}  // namespace

void OculusMovement::Reflect(TypeBuilder<OculusMovement>& t) {
  t.Field("active", &OculusMovement::active)
      .Field("_isRunning", &OculusMovement::isRunning_)
      .Field("wait", &OculusMovement::wait)
      .Field("moveDirection", &OculusMovement::moveDirection)
      .Plays<MovementRole>();
  t.Method("TurnLeft", &OculusMovement::TurnLeft).Method("TurnRight", &OculusMovement::TurnRight);
}

void OculusMovement::Start() {
  motor_ = GetComponent<RBCharacterController>();
  player_ = GetComponent<Player>();
  camera_ = engine().FindWithTag("MainCamera");
}

void OculusMovement::TurnLeft() {
  StartRoutine(Turn(-45.0f));
}

void OculusMovement::TurnRight() {
  StartRoutine(Turn(45.0f));
}

Routine OculusMovement::Turn(float degrees) {
  wait = true;
  if (Player* p = player_.get()) p->CloseEyesFast();
  co_await Wait(0.1f);
  if (GameObject* cam = camera_.get(); cam && cam->parent()) {
    // The parent is turned because head tracking overwrites the camera's own local rotation. It
    // happens 0.1 seconds after the eyes start closing, the length of the fast fade.
    Transform& parent = cam->parent()->transform();
    Vec3 e = parent.localEulerAngles();
    e.y += degrees;
    parent.SetLocalEulerAngles(e);
  }
  if (Player* p = player_.get()) p->OpenEyesFast();
  co_await Wait(0.1f);
  wait = false;
  co_await NextFrame();
}

void OculusMovement::Update() {
  RBCharacterController* motor = motor_.get();
  if (!motor) return;
  // The input state was updated by the runtime at the start of the frame.
  const VrControllerState& pad = engine().System<VrRuntime>().controller();
  const bool wentDown = pad.touchpadPressed && !wasPressed_;
  // Recorded before the early return below, so a touchpad held while the motor is inactive does
  // not count as a new click once it becomes active.
  wasPressed_ = pad.touchpadPressed;
  if (!motor->active) return;
  if (active && !wait && (pad.touchpadPressed || wentDown)) {
    const float x = Shape(pad.touchpad.x), y = Shape(pad.touchpad.y);
    if (wentDown) {
      // Only x decides between turning and the run toggle, so a click at the top or bottom with x
      // near 0 toggles running.
      if (pad.touchpad.x < -0.55f) {
        TurnLeft();
      } else if (pad.touchpad.x > 0.55f) {
        TurnRight();
      } else if (isRunning_) {
        motor->WalkSpeed();
        isRunning_ = false;
      } else {
        motor->RunSpeed();
        isRunning_ = true;
      }
    }
    moveDirection = Vec3(x, y, 0);
  } else {
    moveDirection = Vec3(0);
  }
  if (motor->enabled()) motor->Move(moveDirection);
}

}  // namespace hush
