#include "platform/physics/CapsuleSweep.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletConvert.h"

namespace hush {

namespace {

constexpr float kUpright = 1 - 1e-5f;  // |cos| between an axis and world up to count as upright

// Where two parallel segments, [a0, a1] and [b0, b1] along one axis, come closest: the middle
// of their overlap, else the end of b nearest to a.
float ClosestOnAxis(float a0, float a1, float b0, float b1) {
  const float lo = std::max(a0, b0), hi = std::min(a1, b1);
  if (lo <= hi) return (lo + hi) * 0.5f;
  return a0 > b1 ? b1 : b0;
}

}  // namespace

bool CapsuleSweep::PointCapsule(const Vec3& p, const Vec3& d, const Vec3& c, int axis, float h,
                                float r, float& t, Vec3& n) {
  const Vec3 m = p - c;
  const Vec3 along = AxisVector(axis);
  {
    const Vec3 off = m - along * std::clamp(m[axis], -h, h);
    const float d2 = glm::dot(off, off);
    if (d2 <= r * r) {
      t = 0;
      const float dl = glm::length(d);
      n = d2 > 1e-12f ? off / std::sqrt(d2) : (dl > 0 ? -d / dl : Vec3(0, 1, 0));
      return true;
    }
  }
  float best = 2;
  // The side: a 2D circle across the axis, kept between the ends.
  const int i = (axis + 1) % 3, j = (axis + 2) % 3;
  const float a = d[i] * d[i] + d[j] * d[j];
  if (a > 1e-12f) {
    const float b = m[i] * d[i] + m[j] * d[j];
    const float cc = m[i] * m[i] + m[j] * m[j] - r * r;
    if (cc > 0 && b < 0) {
      const float disc = b * b - a * cc;
      if (disc >= 0) {
        const float t0 = (-b - std::sqrt(disc)) / a;
        if (t0 <= 1 && std::abs(m[axis] + t0 * d[axis]) <= h) best = t0;
      }
    }
  }
  // The end caps.
  const float dd = glm::dot(d, d);
  if (dd > 1e-12f) {
    for (const float s : {-h, h}) {
      const Vec3 ms = m - along * s;
      const float b = glm::dot(ms, d);
      if (b >= 0) continue;
      const float disc = b * b - dd * (glm::dot(ms, ms) - r * r);
      if (disc < 0) continue;
      const float t0 = (-b - std::sqrt(disc)) / dd;
      if (t0 < best) best = t0;
    }
  }
  if (best > 1) return false;
  t = std::max(best, 0.0f);
  const Vec3 at = m + d * t;
  const Vec3 off = at - along * std::clamp(at[axis], -h, h);
  const float len = glm::length(off);
  n = len > 1e-12f ? off / len : Vec3(0, 1, 0);
  return true;
}

bool CapsuleSweep::PointRoundedBox(const Vec3& p, const Vec3& d, const Vec3& e, float r, float& t,
                                   Vec3& n) {
  {
    const Vec3 off = p - glm::clamp(p, -e, e);
    const float d2 = glm::dot(off, off);
    if (d2 <= r * r) {
      t = 0;
      if (d2 > 1e-12f) {
        n = off / std::sqrt(d2);
      } else {
        // Inside the core: out through the nearest face.
        const Vec3 depth = e - glm::abs(p);
        const int k = depth.x <= depth.y && depth.x <= depth.z ? 0 : (depth.y <= depth.z ? 1 : 2);
        n = Vec3(0);
        n[k] = p[k] >= 0 ? 1.0f : -1.0f;
      }
      return true;
    }
  }
  // Into the box grown by r on every side (sharp corners); inside it, a face region means a
  // touch on that face, else the rounding of an edge or corner decides.
  float tmin = 0, tmax = 1;
  int face = -1;
  for (int i = 0; i < 3; ++i) {
    const float g = e[i] + r;
    if (std::abs(d[i]) < 1e-12f) {
      if (std::abs(p[i]) > g) return false;
      continue;
    }
    const float inv = 1.0f / d[i];
    float t0 = (-g - p[i]) * inv, t1 = (g - p[i]) * inv;
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > tmin) {
      tmin = t0;
      face = i;
    }
    tmax = std::min(tmax, t1);
    if (tmin > tmax) return false;
  }
  const Vec3 at = p + d * tmin;
  int outside = 0, count = 0;
  Vec3 corner(0);
  for (int i = 0; i < 3; ++i) {
    if (at[i] < -e[i] || at[i] > e[i]) {
      outside |= 1 << i;
      ++count;
      corner[i] = at[i] > 0 ? e[i] : -e[i];
    }
  }
  if (count <= 1) {
    if (face < 0) return false;  // started clear but inside the grown box: cannot be a face
    t = tmin;
    n = Vec3(0);
    n[face] = d[face] < 0 ? 1.0f : -1.0f;
    return true;
  }
  // An edge along each axis the point is not beyond; a corner has three.
  bool hit = false;
  float tt;
  Vec3 nn;
  for (int k = 0; k < 3; ++k) {
    if (count == 2 && (outside & (1 << k))) continue;
    Vec3 c = corner;
    c[k] = 0;
    if (PointCapsule(p, d, c, k, e[k], r, tt, nn) && (!hit || tt < t)) {
      hit = true;
      t = tt;
      n = nn;
    }
  }
  return hit;
}

CapsuleSweep::Outcome CapsuleSweep::Against(const btCollisionObject& o, const Vec3& centre,
                                            float radius, float halfSegment, const Vec3& move,
                                            Hit& hit) {
  const btCollisionShape* shape = o.getCollisionShape();
  const btTransform& tr = o.getWorldTransform();
  const btMatrix3x3& basis = tr.getBasis();
  const Vec3 origin = FromBt(tr.getOrigin());
  float t = 0;
  Vec3 n;
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const auto* box = static_cast<const btBoxShape*>(shape);
      // Local frame of the box: world = basis * local.
      const Vec3 up = FromBt(basis.getRow(1));
      int k = -1;
      for (int i = 0; i < 3; ++i) {
        if (std::abs(up[i]) > kUpright) k = i;
      }
      if (k < 0) return Outcome::Unsupported;
      const Vec3 core = FromBt(box->getHalfExtentsWithoutMargin());
      const float margin = static_cast<float>(box->getMargin());
      const Vec3 p = FromBt(ToBt(centre - origin) * basis);
      const Vec3 d = FromBt(ToBt(move) * basis);
      // The capsule's segment lengthens the box along its upright axis.
      Vec3 tall = core;
      tall[k] += halfSegment;
      if (!PointRoundedBox(p, d, tall, radius + margin, t, n)) return Outcome::Miss;
      const Vec3 at = p + d * t;
      Vec3 q = glm::clamp(at, -tall, tall);
      q[k] = ClosestOnAxis(at[k] - halfSegment, at[k] + halfSegment, -core[k], core[k]);
      hit.point = origin + FromBt(basis * ToBt(q + n * margin));
      hit.normal = FromBt(basis * ToBt(n));
      break;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      const float r = static_cast<float>(static_cast<const btSphereShape*>(shape)->getRadius());
      if (!PointCapsule(centre, move, origin, 1, halfSegment, radius + r, t, n))
        return Outcome::Miss;
      hit.point = origin + n * r;
      hit.normal = n;
      break;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto* cap = static_cast<const btCapsuleShape*>(shape);
      const btVector3& s = shape->getLocalScaling();
      if (s.x() != 1 || s.y() != 1 || s.z() != 1) return Outcome::Unsupported;
      if (std::abs(basis.getColumn(cap->getUpAxis()).y()) < kUpright) return Outcome::Unsupported;
      const float r = static_cast<float>(cap->getRadius());
      const float h = static_cast<float>(cap->getHalfHeight());
      if (!PointCapsule(centre, move, origin, 1, halfSegment + h, radius + r, t, n))
        return Outcome::Miss;
      const Vec3 at = centre + move * t;
      const float y =
          ClosestOnAxis(at.y - halfSegment, at.y + halfSegment, origin.y - h, origin.y + h);
      hit.point = Vec3(origin.x, y, origin.z) + n * r;
      hit.normal = n;
      break;
    }
    default:
      return Outcome::Unsupported;
  }
  hit.fraction = t;
  return Outcome::Hit;
}

}  // namespace hush
