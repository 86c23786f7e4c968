/*
 * Box collider whose setters store the new value first and then report it through ShapeChanged.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/reflect/TypeBuilder.h"

namespace hush {

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
  t.Field("center", &BoxCollider::center_).Field("size", &BoxCollider::size_);
}

void BoxCollider::SetCenter(const Vec3& c) {
  center_ = c;
  ShapeChanged();
}

void BoxCollider::SetSize(const Vec3& s) {
  size_ = glm::abs(s);
  ShapeChanged();
}

Collider::LocalShape BoxCollider::localShape() const {
  LocalShape s;
  s.kind = ShapeKind::Box;
  s.center = center_;
  // Reflection binds size_ directly, past SetSize, so the sign is dropped here too: -2 gives 1.
  s.halfExtents = glm::abs(size_) * 0.5f;
  return s;
}

}  // namespace hush
