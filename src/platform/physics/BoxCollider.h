#pragma once
// A box collider: `size` around `center`, both in the object's local space.

#include "platform/physics/Collider.h"

namespace hush {

class BoxCollider : public Collider {
  HUSH_COMPONENT(BoxCollider, Collider)
 public:
  static void Reflect(TypeBuilder<BoxCollider>& t);

  /// Centre of the box in the object's local space.
  const Vec3& center() const { return center_; }
  void SetCenter(const Vec3& c);
  /// Full size of the box in local units; limit: each >= 0.
  const Vec3& size() const { return size_; }
  void SetSize(const Vec3& s);

 protected:
  LocalShape localShape() const override;

 private:
  Vec3 center_{0, 0, 0};
  Vec3 size_{1, 1, 1};
};

}  // namespace hush
