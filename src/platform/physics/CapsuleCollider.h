#pragma once
// A capsule collider: a cylinder with round caps along one local axis.

#include "platform/physics/Collider.h"

namespace hush {

class CapsuleCollider : public Collider {
  HUSH_COMPONENT(CapsuleCollider, Collider)
 public:
  static void Reflect(TypeBuilder<CapsuleCollider>& t);

  /// Centre in the object's local space.
  const Vec3& center() const { return center_; }
  void SetCenter(const Vec3& c);
  /// Radius of the caps in local units; limit: >= 0.
  float radius() const { return radius_; }
  void SetRadius(float r);
  /// Full length, caps included, in local units; below 2 x radius it is a sphere.
  float height() const { return height_; }
  void SetHeight(float h);
  /// Local axis the capsule lies along: 0 x, 1 y, 2 z.
  int direction() const { return direction_; }
  void SetDirection(int axis);

  void OnEnable() override;

 protected:
  LocalShape localShape() const override;

 private:
  Vec3 center_{0, 0, 0};
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace hush
