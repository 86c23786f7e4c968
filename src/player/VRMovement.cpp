/*
 * Turns the camera's pitch into walking, stopping and running. Update first lets the pitch switch
 * `moveForward_` unless a button does that, then picks the walk or run speed, and last hands the
 * motor a direction or zero. SetMove(false) also sets the motor's speed to 0, while starting
 * leaves the speed alone.
 */
#include "player/VRMovement.h"

#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "player/RBCharacterController.h"

namespace hush {

void VRMovement::Reflect(TypeBuilder<VRMovement>& t) {
  t.Field("allowMovement", &VRMovement::allowMovement)
      .Field("moveForward", &VRMovement::moveForward_)
      .Field("UseTouchButton", &VRMovement::UseTouchButton)
      .Field("_Walkmode", &VRMovement::Walkmode_)
      .Plays<MovementRole>()
      .Plays<GazeWalkRole>();
  t.Method("SetMove", &VRMovement::SetMove)
      .Method("Action", &VRMovement::Action)
      .Method("AllowMovement", &VRMovement::AllowMovement);
}

void VRMovement::Start() {
  motor_ = GetComponent<RBCharacterController>();
  if (RBCharacterController* m = motor_.get()) m->SetSpeed(0);
  Walkmode_ = true;
  camera_ = engine().FindWithTag("MainCamera");
}

void VRMovement::SetMove(bool newState) {
  moveForward_ = newState;
  if (!newState) {
    if (RBCharacterController* m = motor_.get()) m->SetSpeed(0);
  }
}

void VRMovement::Action() {
  if (moveForward_) {
    SetMove(false);
  } else {
    moveForward_ = true;
  }
}

void VRMovement::Update() {
  RBCharacterController* motor = motor_.get();
  if (!motor) return;
  // Returning here freezes `moveForward_` and `Walkmode_`, so the gaze is judged again only once
  // movement is allowed.
  if (!allowMovement) {
    motor->Move(Vec3(0));
    return;
  }
  const GameObject* cam = camera_.get();
  const Transform& view = cam ? cam->transform() : transform();
  // Looking up by 10 degrees reads as 350, so the >= 70 test below stops the walk in that case
  // too.
  const float p = view.eulerAngles().x;  // 0..360, downward positive
  if (!UseTouchButton) {
    if (!moveForward_ && p >= 15 && p <= 70) {
      moveForward_ = true;
    } else if (moveForward_ && (p <= 15 || p >= 70)) {
      SetMove(false);
    }
  }
  if (Walkmode_ && p >= 35 && p <= 70) {
    Walkmode_ = false;
    motor->FadeToSpeed(false, 0.8f);
    log::Info("RunMode");
  } else if (!Walkmode_ && p >= 15 && p <= 35) {
    Walkmode_ = true;
    motor->FadeToSpeed(true, 0.8f);
    log::Info("WalkMode");
  }
  if (moveForward_) {
    const Vec3 f = view.forward();
    // The forward input is the sine of the downward pitch: about 0.26 at 15 degrees and 0.94 at
    // 70.
    motor->Move(Vec3(0, -f.y, f.z));
  } else {
    motor->Move(Vec3(0));
  }
}

}  // namespace hush
