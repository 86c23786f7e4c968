#pragma once
// Position, rotation and scale of a GameObject, local to its parent, with cached world values.

#include <cstdint>

#include "platform/base/Math.h"

namespace hush {

class GameObject;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }
  /// The parent's transform, or null at a root.
  Transform* parent() const;

  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  /// Local Euler angles in degrees, each in 0..360.
  Vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
  void SetLocalPosition(const Vec3& p);
  void SetLocalRotation(const Quat& q);
  void SetLocalScale(const Vec3& s);
  void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

  /// World position.
  Vec3 position() const;
  /// World rotation.
  Quat rotation() const;
  /// World Euler angles in degrees, each in 0..360 (pitch downward positive).
  Vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
  /// World scale, ignoring any shear from rotated, non-uniformly scaled parents.
  Vec3 lossyScale() const;
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  void SetEulerAngles(const Vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }
  /// Sets world position and rotation in one step.
  void SetPositionAndRotation(const Vec3& p, const Quat& q);

  Vec3 forward() const { return rotation() * kForward; }
  Vec3 right() const { return rotation() * kRight; }
  Vec3 up() const { return rotation() * kUp; }

  /// Local-to-world matrix (cached until this or an ancestor changes).
  const Mat4& localToWorldMatrix() const;
  Mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
  Vec3 TransformPoint(const Vec3& p) const { return Vec3(localToWorldMatrix() * Vec4(p, 1)); }
  Vec3 InverseTransformPoint(const Vec3& p) const {
    return Vec3(worldToLocalMatrix() * Vec4(p, 1));
  }
  /// Rotates a direction into world space (no scale).
  Vec3 TransformDirection(const Vec3& d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(const Vec3& d) const { return glm::inverse(rotation()) * d; }
  /// Rotates and scales a vector into world space (no translation).
  Vec3 TransformVector(const Vec3& v) const { return Vec3(localToWorldMatrix() * Vec4(v, 0)); }

  void Translate(const Vec3& delta, Space space = Space::Self);
  void Rotate(const Vec3& eulerDegrees, Space space = Space::Self);
  /// Turns +z towards `target` (world point), keeping `up` as the up hint.
  void LookAt(const Vec3& target, const Vec3& up = kUp);

  /// Grows whenever the world pose of this transform changes (own or an ancestor's edit).
  /// Consumers (colliders, renderers) keep the last value they saw.
  uint32_t changeCount() const { return changeCount_; }

  // Called by GameObject when the parent changes.
  void OnParentChanged() { Invalidate(); }

 private:
  void Invalidate();
  void Refresh() const;

  GameObject& owner_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  mutable Mat4 world_{1.0f};
  mutable Quat worldRotation_{1, 0, 0, 0};
  mutable bool dirty_ = true;
  uint32_t changeCount_ = 0;
};

}  // namespace hush
