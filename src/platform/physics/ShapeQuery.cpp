/*
 * Answers ray and sphere queries from a collider's posed shape, choosing the maths by shape kind.
 * Spheres and capsules are tested in world space; boxes, hulls and meshes have the query moved
 * into their own frame, and ray normals are turned back afterwards. Hulls use their planes, with
 * GJK for close sphere cases, while triangle meshes go through Bullet's tree with the two
 * callbacks below. Ray directions must have unit length, since the results are used directly as
 * distances.
 */
#include "platform/physics/ShapeQuery.h"

#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"

namespace hush {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Ray against a box centred at the origin: the slab method. Origin inside: no hit.
bool RayBox(const Vec3& o, const Vec3& d, const Vec3& h, float maxT, float& t, Vec3& n) {
  // The ray is inside the box between the last slab entry (tmin) and the first slab exit (tmax).
  // With half extent 1, origin x = -3 and direction +x, the x slab gives 2 and 4, so the hit is at
  // 2 with normal -x.
  float tmin = -kInf, tmax = kInf;
  int axis = -1;
  float sign = 0;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this slab has no crossing to divide for: it misses if it starts outside,
    // and otherwise the axis sets no limit.
    if (std::abs(d[i]) < 1e-12f) {
      if (o[i] < -h[i] || o[i] > h[i]) return false;
      continue;
    }
    const float inv = 1.0f / d[i];
    float t0 = (-h[i] - o[i]) * inv, t1 = (h[i] - o[i]) * inv;
    float s = -1;  // entering through the -h face
    if (t0 > t1) {
      std::swap(t0, t1);
      // Swapped distances mean the ray travels towards negative values, so it enters through the
      // +h face.
      s = 1;
    }
    if (t0 > tmin) {
      tmin = t0;
      axis = i;
      sign = s;
    }
    tmax = std::min(tmax, t1);
    if (tmin > tmax) return false;
  }
  // A box wholly behind the origin also has tmin < 0 and is dropped here. The axis stays -1 when
  // no component of the direction is large enough to use.
  if (axis < 0 || tmin < 0 || tmin > maxT) return false;  // tmin < 0: starts inside
  t = tmin;
  n = Vec3(0);
  n[axis] = sign;
  return true;
}

// Solves t² + 2bt + cc = 0, which holds only for a unit d. From 3 units away, aimed at the centre
// of a sphere of radius 1, b = -3 and cc = 8, so disc = 1 and t = 2.
bool RaySphere(const Vec3& o, const Vec3& d, const Vec3& c, float r, float maxT, float& t) {
  const Vec3 m = o - c;
  const float cc = glm::dot(m, m) - r * r;
  if (cc <= 0) return false;  // starts inside
  const float b = glm::dot(m, d);
  // The origin is outside and the ray heads away from the centre, so both roots would lie behind
  // it.
  if (b > 0) return false;
  const float disc = b * b - cc;
  if (disc < 0) return false;
  t = -b - std::sqrt(disc);
  // t is already written when the hit lies beyond maxT, so callers may read it only after a true
  // result.
  return t <= maxT;
}

float SegmentDistance2(const Vec3& p, const Vec3& a, const Vec3& b) {
  const Vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  // Clamping keeps the nearest point on the segment, and equal ends collapse to a. For a segment
  // from x = 0 to 4 and p = (6, 1, 0), s goes from 1.5 to 1 and the squared distance is 4 + 1 = 5.
  const float s = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  const Vec3 q = a + ab * s;
  return glm::dot(p - q, p - q);
}

bool RayCapsule(const Vec3& o, const Vec3& d, const Vec3& a, const Vec3& b, float r, float maxT,
                float& t, Vec3& n) {
  if (SegmentDistance2(o, a, b) <= r * r) return false;  // starts inside
  float best = kInf;
  // The straight part: an infinite cylinder, kept between the cap centres.
  const Vec3 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  if (len2 > 1e-12f) {
    const Vec3 axis = ab / std::sqrt(len2);
    const Vec3 m = o - a;
    // Removing the part along the axis turns the cylinder into a circle in the plane across it,
    // leaving a quadratic in t.
    const Vec3 dp = d - axis * glm::dot(d, axis), mp = m - axis * glm::dot(m, axis);
    const float qa = glm::dot(dp, dp), qb = glm::dot(mp, dp), qc = glm::dot(mp, mp) - r * r;
    // A ray parallel to the axis never crosses the cylinder's side, so only the caps can be hit.
    if (qa > 1e-12f) {
      const float disc = qb * qb - qa * qc;
      if (disc >= 0) {
        const float tc = (-qb - std::sqrt(disc)) / qa;
        const float along = glm::dot(m + d * tc, axis);
        // On an axis of length 4, a hit 5 along it is past the end and is left to the cap.
        // Squaring is enough because along is already known not to be negative.
        if (tc >= 0 && along >= 0 && along * along <= len2) best = tc;
      }
    }
  }
  float ts;
  // Whole spheres can stand in for the half caps: where a sphere's surface lies inside the
  // capsule, the ray has already met the outer surface at a smaller t.
  if (RaySphere(o, d, a, r, maxT, ts)) best = std::min(best, ts);
  if (RaySphere(o, d, b, r, maxT, ts)) best = std::min(best, ts);
  if (best > maxT) return false;
  t = best;
  const Vec3 p = o + d * t;
  // The normal points from the nearest axis point to the hit, which suits the side and both caps
  // alike.
  const float s = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  n = glm::normalize(p - (a + ab * s));
  return true;
}

// Ray against a convex hull given by its planes (n.p <= d inside): clip the ray by each.
bool RayPlanes(const std::vector<Vec4>& planes, const Vec3& o, const Vec3& d, float maxT, float& t,
               Vec3& n) {
  if (planes.empty()) return false;
  // The ray enters at the last plane it crosses inwards and leaves at the first it crosses
  // outwards. For faces at x = -1 and x = 1 and a ray from x = -3 along +x, enter is 2 and exit is
  // 4.
  float enter = -kInf, exit = kInf;
  Vec3 enterNormal(0);
  bool inside = true;
  for (const Vec4& pl : planes) {
    const Vec3 pn(pl);
    const float dist = glm::dot(pn, o) - pl.w;
    const float denom = glm::dot(pn, d);
    if (dist > 0) inside = false;
    if (std::abs(denom) < 1e-12f) {
      // Parallel to this plane and outside it, the ray can never get in.
      if (dist > 0) return false;
      continue;
    }
    const float tp = -dist / denom;
    if (denom < 0) {
      if (tp > enter) {
        enter = tp;
        enterNormal = pn;
      }
    } else {
      exit = std::min(exit, tp);
    }
    if (enter > exit) return false;
  }
  // A negative enter means the hull lies behind the origin.
  if (inside || enter < 0 || enter > maxT) return false;
  t = enter;
  n = enterNormal;
  return true;
}

struct TriangleRay : btTriangleRaycastCallback {
  TriangleRay(const btVector3& from, const btVector3& to)
      : btTriangleRaycastCallback(from, to, kF_FilterBackfaces) {}
  btScalar reportHit(const btVector3& normal, btScalar fraction, int, int) override {
    // Keeps the nearest hit whatever order the triangles arrive in. The returned fraction becomes
    // the limit for later triangles.
    if (fraction < m_hitFraction) {
      m_hitFraction = fraction;
      hitNormal = normal;
      hit = true;
    }
    return m_hitFraction;
  }
  btVector3 hitNormal{0, 0, 0};
  bool hit = false;
};

// Tries the corners and edges first, and the face only when none of them owns the point. For a =
// (0,0,0), b = (2,0,0), c = (0,2,0) and p = (1,-1,0), d1 = 2, d3 = -2 and vc = -8, so edge ab
// gives (1,0,0).
Vec3 ClosestOnTriangle(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
  // Ericson, Real-Time Collision Detection 5.1.5.
  const Vec3 ab = b - a, ac = c - a, ap = p - a;
  const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;
  const Vec3 bp = p - b;
  const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const float vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  const Vec3 cp = p - c;
  const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  const float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
    return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  const float denom = 1.0f / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

struct TriangleSphere : btTriangleCallback {
  TriangleSphere(const Vec3& c, float r) : center(c), r2(r * r) {}
  void processTriangle(btVector3* tri, int, int) override {
    // The callback cannot stop Bullet's walk, so later triangles are skipped cheaply once one
    // touches.
    if (hit) return;
    const Vec3 q = ClosestOnTriangle(center, FromBt(tri[0]), FromBt(tri[1]), FromBt(tri[2]));
    hit = glm::dot(q - center, q - center) <= r2;
  }
  Vec3 center;
  float r2;
  bool hit = false;
};

}  // namespace

const btBvhTriangleMeshShape* ShapeQuery::TriangleShape(const Collider& c) {
  const btCollisionShape* shape = c.shape_.get();
  // The type is checked before the downcast; a null result makes both queries report no hit.
  if (!shape || shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) return nullptr;
  return static_cast<const btBvhTriangleMeshShape*>(shape);
}

bool ShapeQuery::Ray(const Collider& c, const Vec3& origin, const Vec3& dir, float maxDistance,
                     float& distance, Vec3& normal) {
  const WorldShape& s = c.posed_;
  switch (s.kind) {
    case ShapeKind::Sphere: {
      if (!RaySphere(origin, dir, s.position, s.radius, maxDistance, distance)) return false;
      normal = glm::normalize(origin + dir * distance - s.position);
      return true;
    }
    case ShapeKind::Capsule: {
      Vec3 a, b;
      s.Segment(a, b);
      return RayCapsule(origin, dir, a, b, s.radius, maxDistance, distance, normal);
    }
    case ShapeKind::Box: {
      // The conjugate is the inverse of a unit rotation. Rotation and translation keep lengths, so
      // the distance found in the box's frame is also the world distance.
      const Quat inv = glm::conjugate(s.rotation);
      Vec3 n;
      if (!RayBox(inv * (origin - s.position), inv * dir, s.halfExtents, maxDistance, distance, n))
        return false;
      normal = s.rotation * n;
      return true;
    }
    case ShapeKind::Hull:
    case ShapeKind::TriangleMesh: {
      const auto& mc = static_cast<const MeshCollider&>(c);
      const Quat inv = glm::conjugate(s.rotation);
      const Vec3 lo = inv * (origin - s.position), ld = inv * dir;
      Vec3 n;
      if (mc.hull_) {
        if (!RayPlanes(mc.planes_, lo, ld, maxDistance, distance, n)) return false;
        normal = s.rotation * n;
        return true;
      }
      auto* mesh = TriangleShape(c);
      if (!mesh) return false;
      // Bullet needs a finite end point, so an infinite reach is cut to 1e6. The fraction is of
      // this length: 0.2 of a 50 unit ray is 10.
      const float len = std::min(maxDistance, 1e6f);
      const btVector3 from = ToBt(lo), to = ToBt(lo + ld * len);
      TriangleRay cb(from, to);
      const_cast<btBvhTriangleMeshShape*>(mesh)->performRaycast(&cb, from, to);
      if (!cb.hit) return false;
      distance = static_cast<float>(cb.m_hitFraction) * len;
      normal = glm::normalize(s.rotation * FromBt(cb.hitNormal));
      return true;
    }
  }
  return false;
}

bool ShapeQuery::Sphere(const Collider& c, const Vec3& center, float radius) {
  const WorldShape& s = c.posed_;
  switch (s.kind) {
    case ShapeKind::Sphere: {
      const float r = s.radius + radius;
      return glm::dot(center - s.position, center - s.position) <= r * r;
    }
    case ShapeKind::Capsule: {
      Vec3 a, b;
      s.Segment(a, b);
      const float r = s.radius + radius;
      return SegmentDistance2(center, a, b) <= r * r;
    }
    case ShapeKind::Box: {
      const Vec3 local = glm::conjugate(s.rotation) * (center - s.position);
      // Clamping gives the box point nearest the centre, or the centre itself when it is inside,
      // where the distance is 0.
      const Vec3 q = glm::clamp(local, -s.halfExtents, s.halfExtents);
      return glm::dot(local - q, local - q) <= radius * radius;
    }
    case ShapeKind::Hull:
    case ShapeKind::TriangleMesh: {
      const auto& mc = static_cast<const MeshCollider&>(c);
      const Vec3 local = glm::conjugate(s.rotation) * (center - s.position);
      if (mc.hull_) {
        if (mc.planes_.empty()) return false;
        float worst = -kInf;
        // The largest signed plane distance is never more than the true distance to the hull, so
        // it can prove a miss but not a touch outside it. For a cube of half size 1, a centre at
        // (1.8, 1.8, 0) and radius 1, it is 0.8, yet the edge is about 1.13 away.
        for (const Vec4& pl : mc.planes_) worst = std::max(worst, glm::dot(Vec3(pl), local) - pl.w);
        if (worst <= 0) return true;       // centre inside
        if (worst > radius) return false;  // clear of some face
        // Near an edge or corner: ask GJK for the true distance.
        btSphereShape sphere(radius);
        btVoronoiSimplexSolver simplex;
        auto* hull = static_cast<const btConvexShape*>(c.shape_.get());
        btGjkPairDetector gjk(&sphere, hull, &simplex, nullptr);
        btGjkPairDetector::ClosestPointInput in;
        in.m_transformA.setIdentity();
        in.m_transformA.setOrigin(ToBt(local));
        // Both shapes are in the hull's own frame, so the hull needs no transform.
        in.m_transformB.setIdentity();
        btPointCollector out;
        gjk.getClosestPoints(in, out, nullptr);
        return !out.m_hasResult || out.m_distance <= 0;
      }
      auto* mesh = TriangleShape(c);
      if (!mesh) return false;
      TriangleSphere cb(local, radius);
      // The box around the sphere only picks candidate triangles; the callback makes the exact
      // test.
      mesh->processAllTriangles(&cb, ToBt(local - Vec3(radius)), ToBt(local + Vec3(radius)));
      return cb.hit;
    }
  }
  return false;
}

}  // namespace hush
