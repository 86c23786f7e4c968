/*
 * Keeps a sphere's centre and radius and gives them to the base class as a local shape; setters
 * store the value before ShapeChanged() announces it.
 */
#include "platform/physics/SphereCollider.h"

#include <cmath>

#include "platform/reflect/TypeBuilder.h"

namespace hush {

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
  t.Field("center", &SphereCollider::center_).Field("radius", &SphereCollider::radius_);
}

void SphereCollider::SetCenter(const Vec3& c) {
  center_ = c;
  ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
  // The sign is dropped, so -2 becomes 2.
  radius_ = std::abs(r);
  ShapeChanged();
}

Collider::LocalShape SphereCollider::localShape() const {
  LocalShape s;
  s.kind = ShapeKind::Sphere;
  s.center = center_;
  s.radius = radius_;
  return s;
}

}  // namespace hush
