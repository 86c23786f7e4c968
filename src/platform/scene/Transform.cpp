/*
 * Stores the pose relative to the parent and derives the world pose lazily. Edits end in
 * Invalidate, which marks the whole subtree dirty; position, rotation and localToWorldMatrix call
 * Refresh, which pulls the parent's values, refreshing ancestors first. World setters convert
 * through the parent and then use the local setters.
 */
#include "platform/scene/Transform.h"

#include "platform/scene/GameObject.h"

namespace hush {

Transform* Transform::parent() const {
  GameObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

void Transform::Invalidate() {
  ++changeCount_;
  dirty_ = true;
  // Index loop: this runs on every pose edit and must not allocate.
  const int n = owner_.childCount();
  // Descends even into children already dirty, so their changeCount_ grows on every edit, not just
  // the first after a read.
  for (int i = 0; i < n; ++i) owner_.child(i)->transform().Invalidate();
}

void Transform::Refresh() const {
  if (!dirty_) return;
  // Applies right to left: scale, then rotation, then translation.
  const Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1.0f), localScale_);
  if (Transform* p = parent()) {
    world_ = p->localToWorldMatrix() * local;
    worldRotation_ = glm::normalize(p->rotation() * localRotation_);
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
  }
  dirty_ = false;
}

void Transform::SetLocalPosition(const Vec3& p) {
  localPosition_ = p;
  Invalidate();
}

void Transform::SetLocalRotation(const Quat& q) {
  localRotation_ = glm::normalize(q);
  Invalidate();
}

void Transform::SetLocalScale(const Vec3& s) {
  localScale_ = s;
  Invalidate();
}

Vec3 Transform::position() const {
  Refresh();
  return Vec3(world_[3]);
}

Quat Transform::rotation() const {
  Refresh();
  return worldRotation_;
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  // Multiplied per axis: a parent scale of (2, 2, 2) and a local (1, 3, 1) give (2, 6, 2).
  for (Transform* p = parent(); p; p = p->parent()) s *= p->localScale();
  return s;
}

const Mat4& Transform::localToWorldMatrix() const {
  Refresh();
  return world_;
}

void Transform::SetPosition(const Vec3& p) {
  if (Transform* par = parent()) {
    SetLocalPosition(par->InverseTransformPoint(p));
  } else {
    SetLocalPosition(p);
  }
}

void Transform::SetRotation(const Quat& q) {
  if (Transform* par = parent()) {
    // World is parent * local, so local is inverse(parent) * world.
    SetLocalRotation(glm::inverse(par->rotation()) * q);
  } else {
    SetLocalRotation(q);
  }
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& q) {
  SetRotation(q);
  SetPosition(p);
}

void Transform::Translate(const Vec3& delta, Space space) {
  if (space == Space::Self) {
    SetPosition(position() + rotation() * delta);
  } else {
    SetPosition(position() + delta);
  }
}

void Transform::Rotate(const Vec3& eulerDegrees, Space space) {
  const Quat r = QuatFromEuler(eulerDegrees);
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    SetLocalRotation(localRotation_ * r);
  } else {
    SetRotation(r * rotation());
  }
}

void Transform::LookAt(const Vec3& target, const Vec3& up) {
  const Vec3 d = target - position();
  // A target within 1e-6 units gives no usable direction, so the rotation stays.
  if (glm::dot(d, d) < 1e-12f) return;
  SetRotation(LookRotation(d, up));
}

}  // namespace hush
