#pragma once
// Walks the camera it sits on through the sandbox room: W/A/S/D (or a pad's stick) to move,
// the mouse to look. Stand-in until the game's own player exists. With a CharacterController
// on its object it moves through it and stops at the props' colliders; either way it stays
// inside the room's box at eye height.

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

namespace hush {

template <typename T>
class TypeBuilder;

class SandboxWalker : public Behaviour {
  HUSH_COMPONENT(SandboxWalker, Behaviour)
 public:
  /// Walking speed, world units per second.
  float speed = 2.5f;
  /// Degrees turned per unit of "Mouse X" / "Mouse Y".
  float mouseSpeed = 2.0f;
  /// Height of the eyes above the floor, world units.
  float eyeHeight = 1.6f;
  /// Half the room's size on x and z; the walker stays inside (minus a small margin).
  Vec2 roomHalfSize{5, 5};

  static void Reflect(TypeBuilder<SandboxWalker>& t);

  void Start() override;
  void Update() override;

 private:
  float yaw_ = 0, pitch_ = 0;
};

}  // namespace hush
