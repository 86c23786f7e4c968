#pragma once
// A collider the character controller touched while moving; passed to
// OnControllerColliderHit. Valid only during the callback.

#include "platform/base/Math.h"

namespace hush {

class CharacterController;
class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ControllerColliderHit {
  /// The controller that moved.
  CharacterController* controller = nullptr;
  /// Unit direction of the part of the move that touched (up, sideways or down).
  Vec3 moveDirection{0, 0, 0};
  /// How far that part of the move went before the touch, world units.
  float moveLength = 0;
  /// World point of the touch.
  Vec3 point{0, 0, 0};
  /// Unit surface normal at `point`.
  Vec3 normal{0, 0, 0};
  /// The collider touched.
  Collider* collider = nullptr;
  /// Its body, or null.
  Rigidbody* rigidbody = nullptr;
  /// Its object.
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
};

}  // namespace hush
