#pragma once
// Exact sweeps of an upright capsule (its segment along world y) against the shapes a level
// is mostly made of: boxes with an axis pointing up, spheres and upright capsules. Bullet's
// general convex cast costs several times more; meshes and bodies' compounds still use it.
// Shapes are taken as Bullet sees them, a box's rounded margin included, so both paths agree.
// Physics sources only.

#include "platform/base/Math.h"

class btCollisionObject;

namespace hush {

class CapsuleSweep {
 public:
  /// First touch along a sweep.
  struct Hit {
    /// Share of the move covered before touching, 0..1 (0: touching at the start).
    float fraction = 1;
    /// Unit normal of the touched surface, pointing at the capsule.
    Vec3 normal{0, 0, 0};
    /// Touch point on the surface, world space.
    Vec3 point{0, 0, 0};
  };
  enum class Outcome : uint8_t { Miss, Hit, Unsupported };

  /// Capsule of `radius` around the segment `centre` +- (0, `halfSegment`, 0) moved by `move`
  /// against the Bullet object `o`. Unsupported: the shape needs Bullet's own cast.
  static Outcome Against(const btCollisionObject& o, const Vec3& centre, float radius,
                         float halfSegment, const Vec3& move, Hit& hit);

  /// Point from `p` moved by `d` against the box of half size `e` (centred at the origin,
  /// axis aligned) grown by `r`: first touch `t` in 0..1 and outward normal `n`.
  static bool PointRoundedBox(const Vec3& p, const Vec3& d, const Vec3& e, float r, float& t,
                              Vec3& n);
  /// Point from `p` moved by `d` against the capsule of radius `r` around the segment
  /// `c` +- `h` along axis `axis` (0 x, 1 y, 2 z): first touch `t` in 0..1, outward normal `n`.
  static bool PointCapsule(const Vec3& p, const Vec3& d, const Vec3& c, int axis, float h, float r,
                           float& t, Vec3& n);
};

}  // namespace hush
