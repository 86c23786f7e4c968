/*
 * Turns input axes into a view direction and a walking step each frame. The angles accumulate in
 * two fields seeded from the scene pose, and the view is set before the step. The position is then
 * clamped to the room, whichever way the step was made.
 */
#include "sample/SandboxWalker.h"

#include <algorithm>

#include "platform/input/InputSystem.h"
#include "platform/physics/CharacterController.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"

namespace hush {

void SandboxWalker::Reflect(TypeBuilder<SandboxWalker>& t) {
  t.Field("speed", &SandboxWalker::speed)
      .Field("mouseSpeed", &SandboxWalker::mouseSpeed)
      .Field("eyeHeight", &SandboxWalker::eyeHeight)
      .Field("roomHalfSize", &SandboxWalker::roomHalfSize);
}

void SandboxWalker::Start() {
  const Vec3 e = transform().eulerAngles();
  yaw_ = e.y;
  // Brings the angle into the signed range the pitch clamp expects: 350 becomes -10, where the raw
  // value would snap to 85.
  pitch_ = e.x > 180.0f ? e.x - 360.0f : e.x;
}

void SandboxWalker::Update() {
  InputSystem& in = engine().System<InputSystem>();
  yaw_ += in.GetAxis("Mouse X") * mouseSpeed;
  pitch_ = std::clamp(pitch_ - in.GetAxis("Mouse Y") * mouseSpeed, -85.0f, 85.0f);
  transform().SetEulerAngles(Vec3(pitch_, yaw_, 0));

  // Only the yaw turns the step, so looking up or down does not slow the walk.
  const Quat turn = QuatFromEuler(Vec3(0, yaw_, 0));
  Vec3 move = turn * Vec3(in.GetAxis("Horizontal"), 0, in.GetAxis("Vertical"));
  if (glm::length(move) > 1.0f) move = glm::normalize(move);
  const Vec3 step = move * speed * engine().clock().deltaTime();
  if (auto* body = GetComponent<CharacterController>(); body && body->isActiveAndEnabled()) {
    body->Move(step);
  } else {
    transform().SetPosition(transform().position() + step);
  }
  Vec3 p = transform().position();
  const float margin = 0.3f;
  p.x = std::clamp(p.x, -roomHalfSize.x + margin, roomHalfSize.x - margin);
  p.z = std::clamp(p.z, -roomHalfSize.y + margin, roomHalfSize.y - margin);
  p.y = eyeHeight;
  transform().SetPosition(p);
}

}  // namespace hush
