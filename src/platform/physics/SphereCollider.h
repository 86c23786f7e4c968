#pragma once
// A sphere collider; the radius grows with the largest axis of the object's scale.

#include "platform/physics/Collider.h"

namespace hush {

class SphereCollider : public Collider {
  HUSH_COMPONENT(SphereCollider, Collider)
 public:
  static void Reflect(TypeBuilder<SphereCollider>& t);

  /// Centre in the object's local space.
  const Vec3& center() const { return center_; }
  void SetCenter(const Vec3& c);
  /// Radius in local units; limit: >= 0.
  float radius() const { return radius_; }
  void SetRadius(float r);

 protected:
  LocalShape localShape() const override;

 private:
  Vec3 center_{0, 0, 0};
  float radius_ = 0.5f;
};

}  // namespace hush
