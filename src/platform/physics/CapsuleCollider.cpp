/*
 * Keeps a capsule's dimensions and axis, normalises what the setters receive, and hands the result
 * to the collider base as a local shape. Reflection binds the fields directly, past the setters,
 * so the axis is checked again in localShape and OnEnable.
 */
#include "platform/physics/CapsuleCollider.h"

#include <cmath>

#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/GameObject.h"

namespace hush {

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
  t.Field("center", &CapsuleCollider::center_)
      .Field("radius", &CapsuleCollider::radius_)
      .Field("height", &CapsuleCollider::height_)
      .Field("direction", &CapsuleCollider::direction_);
}

void CapsuleCollider::SetCenter(const Vec3& c) {
  center_ = c;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
  radius_ = std::abs(r);
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
  height_ = std::abs(h);
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  // An axis outside 0..2, such as 3 or -1, becomes 1 (y).
  direction_ = axis >= 0 && axis <= 2 ? axis : 1;
  ShapeChanged();
}

Collider::LocalShape CapsuleCollider::localShape() const {
  LocalShape s;
  s.kind = ShapeKind::Capsule;
  s.center = center_;
  s.radius = radius_;
  s.height = height_;
  s.axis = direction_ >= 0 && direction_ <= 2 ? direction_ : 1;
  return s;
}

void CapsuleCollider::OnEnable() {
  if (direction_ < 0 || direction_ > 2) {
    log::Warning("CapsuleCollider on {}: direction {} is not 0, 1 or 2; using 1 (y)",
                 gameObject().path(), direction_);
    // Overwritten only after the warning has printed the rejected number, and before the base
    // class enables the collider.
    direction_ = 1;
  }
  Collider::OnEnable();
}

}  // namespace hush
