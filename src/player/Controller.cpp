/*
 * Walks, jumps, turns and zooms an object from player input, one step per Update. Start takes the
 * current yaw and field of view as starting values; after that the class keeps its own totals and
 * writes them out, so a rotation set elsewhere on this object is overwritten in the next Update.
 * The velocity is carried from frame to frame in moveDirection_, which gives a jump its arc.
 */
#include "player/Controller.h"

#include <algorithm>

#include "platform/input/InputSystem.h"
#include "platform/physics/CharacterController.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"

namespace hush {

void Controller::Reflect(TypeBuilder<Controller>& t) {
  t.Field("controllable", &Controller::controllable)
      .Field("speed", &Controller::speed)
      .Field("jumpSpeed", &Controller::jumpSpeed)
      .Field("gravity", &Controller::gravity)
      .Field("minAngle", &Controller::minAngle)
      .Field("maxAngle", &Controller::maxAngle)
      .Field("minFov", &Controller::minFov)
      .Field("maxFov", &Controller::maxFov)
      .Field("zoom_speed", &Controller::zoom_speed)
      .Field("mouse_speed", &Controller::mouse_speed)
      .Field("smooth", &Controller::smooth)
      .Field("tiltAngle", &Controller::tiltAngle);
}

void Controller::Start() {
  cc_ = GetComponent<CharacterController>();
  cam_ = engine().Find("Cam");
  if (Camera* c = engine().System<RenderSystem>().mainCamera()) fov_ = c->fieldOfView;
  yaw_ = transform().eulerAngles().y;
}

void Controller::Update() {
  InputSystem& in = engine().System<InputSystem>();
  const float dt = engine().clock().deltaTime();
  CharacterController* cc = cc_.get();
  // On the ground the whole velocity is replaced, which also clears the fall speed gathered so
  // far. In the air the last one is kept, so a jump cannot be steered.
  if (cc && cc->isGrounded() && controllable) {
    moveDirection_ =
        transform().rotation() * Vec3(in.GetAxis("Horizontal"), 0, in.GetAxis("Vertical")) * speed;
    if (in.GetButton("Jump")) moveDirection_.y = jumpSpeed;
  }
  // With the defaults and a 0.02 s frame, a jump starts at 6 - 20 * 0.02 = 5.6 units per second.
  moveDirection_.y -= gravity * dt;
  if (cc) cc->Move(moveDirection_ * dt);

  yaw_ += in.GetAxis("Mouse X") * mouse_speed;
  pitch_ = std::clamp(pitch_ - in.GetAxis("Mouse Y") * mouse_speed, minAngle, maxAngle);
  transform().SetEulerAngles(Vec3(0, yaw_, 0));
  if (GameObject* cam = cam_.get()) cam->transform().SetEulerAngles(Vec3(pitch_, yaw_, 0));
  const float scroll = in.GetAxis("Mouse ScrollWheel");
  if (scroll != 0) {
    // A scroll of 0.1 with the default zoom speed widens 60 degrees to 62.
    fov_ = std::clamp(fov_ + scroll * zoom_speed, minFov, maxFov);
    if (Camera* c = engine().System<RenderSystem>().mainCamera()) c->fieldOfView = fov_;
  }
  if (in.GetMouseButtonDown(0)) in.SetCursorLocked(true);
}

}  // namespace hush
