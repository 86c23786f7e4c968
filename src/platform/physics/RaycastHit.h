#pragma once
// What a ray found. The pointers are valid until objects are next destroyed (end of frame);
// keep a Ref for longer.

#include "platform/base/Math.h"

namespace hush {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
  /// World point where the ray entered the collider.
  Vec3 point{0, 0, 0};
  /// Unit surface normal at `point`, facing the ray's origin side.
  Vec3 normal{0, 0, 0};
  /// Distance from the ray's origin to `point`, world units.
  float distance = 0;
  /// The collider hit.
  Collider* collider = nullptr;
  /// The body the collider belongs to, or null for a static collider.
  Rigidbody* rigidbody = nullptr;
  /// The collider's object.
  GameObject* gameObject = nullptr;
  /// The collider's object's transform.
  Transform* transform = nullptr;
};

}  // namespace hush
