/*
 * Places a modifier's box in the world: worldPose gives its oriented frame, and WorldBounds
 * derives the axis-aligned box around it.
 */
#include "platform/nav/NavMeshModifierVolume.h"

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/GameObject.h"

namespace hush {

void NavMeshModifierVolume::Reflect(TypeBuilder<NavMeshModifierVolume>& t) {
  t.Field("center", &NavMeshModifierVolume::center)
      .Field("size", &NavMeshModifierVolume::size)
      .Field("area", &NavMeshModifierVolume::area);
}

Mat4 NavMeshModifierVolume::worldPose() const {
  // Translating on the right keeps center in local space, so the object's rotation and scale act
  // on it.
  return transform().localToWorldMatrix() * glm::translate(Mat4(1.0f), center);
}

void NavMeshModifierVolume::WorldBounds(Vec3& lo, Vec3& hi) const {
  const Mat4 pose = worldPose();
  const Vec3 h = halfExtents();
  lo = Vec3(1e30f);
  hi = Vec3(-1e30f);
  for (int i = 0; i < 8; ++i) {
    // The bits of i pick the corner's signs: i = 5 gives +x, -y, +z.
    const Vec3 p(pose * Vec4((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z, 1));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
}

}  // namespace hush
