#pragma once
// A weak handle on the player's capsule character controller and the two world queries the
// player and the motor make (a ray down, a ground probe). Empty without the physics module.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Object.h"

namespace hush {

class Collider;
class Component;
class Engine;
class GameObject;

class CapsuleHandle {
 public:
  /// The character controller on `o`, or an empty handle.
  static CapsuleHandle On(GameObject* o);

  explicit operator bool() const { return static_cast<bool>(cc_); }
  /// Switched on: it collides and moves.
  bool enabled() const;
  void SetEnabled(bool on);
  /// Capsule height, units.
  float height() const;
  void SetHeight(float h);
  /// Radius, units (the capsule is never shorter than twice this).
  float radius() const;
  /// Skin width, units.
  float skinWidth() const;
  /// Velocity of the last move, units per second.
  Vec3 velocity() const;
  /// Moves by `displacement` with collide-and-slide.
  void Move(const Vec3& displacement);

  /// Casts a ray straight down from `from` against the layers rays hit by default, passing
  /// through the colliders of `ignore` and its children; on a hit writes the point and the
  /// name of the object hit.
  static bool RaycastDown(Engine& e, const Vec3& from, float maxDistance, Vec3& point,
                          std::string& objectName, const GameObject* ignore = nullptr);
  /// Some non-trigger collider on `layerMask` overlaps the sphere, not counting those of
  /// `ignore` and its children; `scratch` is the caller's buffer, so a warm probe allocates
  /// nothing.
  static bool OverlapsSphere(Engine& e, const Vec3& center, float radius, uint32_t layerMask,
                             std::vector<Collider*>& scratch, const GameObject* ignore = nullptr);

 private:
  Ref<Component> cc_;
};

}  // namespace hush
