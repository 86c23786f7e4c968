#pragma once
// A collision contact as a component's OnCollisionEnter/Stay/Exit sees it. Valid only during
// the callback.

#include <span>

#include "platform/base/Math.h"

namespace hush {

class Collider;
class GameObject;
class Rigidbody;

/// One point of a contact.
struct ContactPoint {
  /// World point between the two surfaces.
  Vec3 point{0, 0, 0};
  /// Unit normal pointing from the other collider towards this one.
  Vec3 normal{0, 0, 0};
  /// Distance between the surfaces; negative while they overlap.
  float separation = 0;
};

struct Collision {
  /// The other collider.
  Collider* collider = nullptr;
  /// The other collider's object.
  GameObject* gameObject = nullptr;
  /// The other collider's body, or null when it is static.
  Rigidbody* rigidbody = nullptr;
  /// Points of contact (empty on exit).
  std::span<const ContactPoint> contacts;
  /// Velocity of the other body relative to this one before the step resolved the contact,
  /// units/s (zero on exit).
  Vec3 relativeVelocity{0, 0, 0};

  int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace hush
