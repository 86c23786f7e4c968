#pragma once
// The math vocabulary shared by the engine and the game: glm vectors and quaternions.
// Convention: x right, y up, z forward; Euler angles in degrees, applied z, then x, then y.

#define GLM_FORCE_XYZW_ONLY
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/quaternion.hpp>

#include <cstdint>
#include <limits>

namespace hush {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;

/// Rotation from Euler angles in degrees (z applied first, then x, then y).
Quat QuatFromEuler(const Vec3& degrees);
/// Euler angles in degrees of a rotation, each in 0..360.
Vec3 EulerFromQuat(const Quat& q);
/// An angle in degrees wrapped into 0..360.
float WrapAngle360(float degrees);
/// Signed difference b - a in degrees, in -180..180.
float DeltaAngle(float a, float b);
/// Rotation that turns +z towards `forward` with +y towards `up`.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kRight{1, 0, 0};

/// The unit vector along axis 0 (x), 1 (y) or 2 (z).
inline Vec3 AxisVector(int axis) {
  Vec3 v(0);
  v[axis] = 1;
  return v;
}

/// Whether two axis-aligned boxes, each given by its low and high corners, touch or overlap.
inline bool BoxesMeet(const Vec3& alo, const Vec3& ahi, const Vec3& blo, const Vec3& bhi) {
  return alo.x <= bhi.x && ahi.x >= blo.x && alo.y <= bhi.y && ahi.y >= blo.y && alo.z <= bhi.z &&
         ahi.z >= blo.z;
}

/// a + b, held at the ends of int32 instead of overflowing (hit points, ammunition, counts that
/// a level or a bound call can push to the limits).
inline int32_t SaturatingAdd(int32_t a, int32_t b) {
  int32_t sum;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min();
}

}  // namespace hush
