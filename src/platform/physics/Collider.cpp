/*
 * Turns a collider's local shape and its object's transform into a scaled, posed WorldShape, and
 * derives bounds, Bullet shapes and triangles from it. A subclass supplies localShape();
 * worldShape() reads the transform afresh on each call, so bounds and triangles follow an object
 * that has just moved. `world_` is null while the collider is unregistered: setters then only
 * store their value, and attachedRigidbody() has to search the hierarchy itself.
 */
#include "platform/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"

namespace hush {

namespace {

constexpr float kMinSize = 1e-3f;  // Bullet misbehaves on shapes thinner than this

// Swaps two corners when the triangle's normal points against `outward`, so callers may pass
// corners in either order.
void PushTriangle(std::vector<Vec3>& out, const Vec3& a, const Vec3& b, const Vec3& c,
                  const Vec3& outward) {
  if (glm::dot(glm::cross(b - a, c - a), outward) < 0) {
    out.insert(out.end(), {a, c, b});
  } else {
    out.insert(out.end(), {a, b, c});
  }
}

// A capsule (a sphere when a == b) as rings of latitude around its axis.
void AppendCapsule(std::vector<Vec3>& out, const Vec3& a, const Vec3& b, float r) {
  constexpr int kSeg = 12, kRings = 4;
  constexpr float kPi = 3.14159265358979f;
  Vec3 axis = b - a;
  const float len = glm::length(axis);
  // A sphere has no segment to take a direction from; any axis will do, and kUp avoids dividing by
  // zero.
  axis = len > 1e-6f ? axis / len : kUp;
  // Crossing with kUp shrinks to nothing as the axis nears vertical, so steep axes are crossed
  // with kRight instead.
  const Vec3 u =
      glm::normalize(std::abs(axis.y) < 0.9f ? glm::cross(axis, kUp) : glm::cross(axis, kRight));
  const Vec3 v = glm::cross(axis, u);
  // Profile from the bottom pole to the top pole: (offset along axis from its cap centre,
  // radius, which cap).
  struct Ring {
    Vec3 centre;
    float along, radius;
  };
  // Five rings per cap, ten in all. The last ring around `a` and the first around `b` are both
  // equators, so the quads between them form the capsule's straight wall.
  Ring rings[2 * (kRings + 1)];
  int n = 0;
  for (int k = 0; k <= kRings; ++k) {
    const float t = -kPi / 2 + (kPi / 2) * static_cast<float>(k) / kRings;
    rings[n++] = {a, r * std::sin(t), r * std::cos(t)};
  }
  for (int k = 0; k <= kRings; ++k) {
    const float t = (kPi / 2) * static_cast<float>(k) / kRings;
    rings[n++] = {b, r * std::sin(t), r * std::cos(t)};
  }
  auto point = [&](const Ring& ring, int s) {
    const float t = 2 * kPi * static_cast<float>(s) / kSeg;
    return ring.centre + axis * ring.along + (u * std::cos(t) + v * std::sin(t)) * ring.radius;
  };
  const Vec3 mid = (a + b) * 0.5f;
  for (int k = 0; k + 1 < n; ++k) {
    for (int s = 0; s < kSeg; ++s) {
      const Vec3 p0 = point(rings[k], s), p1 = point(rings[k], s + 1);
      const Vec3 p2 = point(rings[k + 1], s + 1), p3 = point(rings[k + 1], s);
      const Vec3 outward = (p0 + p1 + p2 + p3) * 0.25f - mid;
      // Slivers have no usable normal to wind by. On a sphere the two equator rings coincide, and
      // the quads between them are dropped here.
      if (glm::length(glm::cross(p1 - p0, p2 - p0)) > 1e-9f) PushTriangle(out, p0, p1, p2, outward);
      if (glm::length(glm::cross(p2 - p0, p3 - p0)) > 1e-9f) PushTriangle(out, p0, p2, p3, outward);
    }
  }
}

}  // namespace

void WorldShape::Segment(Vec3& a, Vec3& b) const {
  const Vec3 d = rotation * AxisVector(axis) * halfSegment;
  a = position - d;
  b = position + d;
}

Bounds WorldShape::WorldBounds() const {
  switch (kind) {
    case ShapeKind::Sphere:
      return {position, Vec3(radius)};
    case ShapeKind::Capsule: {
      Vec3 a, b;
      Segment(a, b);
      return Bounds::FromMinMax(glm::min(a, b) - Vec3(radius), glm::max(a, b) + Vec3(radius));
    }
    default: {
      const glm::mat3 m = glm::mat3_cast(rotation);
      // Absolute matrix entries give the extents of the box around a rotated box: half extents (1,
      // 2, 3) turned 90 degrees about z become (2, 1, 3).
      const glm::mat3 am(glm::abs(m[0]), glm::abs(m[1]), glm::abs(m[2]));
      return {position + rotation * boundsCenter, am * halfExtents};
    }
  }
}

Collider::Collider() = default;

Collider::~Collider() {
  // Normally OnDisable took it out; this covers a component freed without one.
  if (world_) world_->RemoveCollider(*this);
}

void Collider::Reflect(TypeBuilder<Collider>& t) {
  t.Field("isTrigger", &Collider::isTrigger_);
}

void Collider::SetIsTrigger(bool on) {
  if (isTrigger_ == on) return;
  isTrigger_ = on;
  if (world_) world_->RefreshCollider(*this);
}

void Collider::ShapeChanged() {
  if (world_) world_->RefreshCollider(*this);
}

WorldShape Collider::worldShape() const {
  const Transform& t = transform();
  const LocalShape ls = localShape();
  const Vec3 s = glm::abs(t.lossyScale());
  WorldShape w;
  w.kind = ls.kind;
  const Quat rot = t.rotation();
  // Only the shape's own rotation is dropped. Its centre is still placed with `rot` below, so an
  // off-centre upright capsule swings around as the object turns.
  w.rotation = upright_ ? Quat(1, 0, 0, 0) : rot;
  w.axis = std::clamp(ls.axis, 0, 2);
  switch (ls.kind) {
    case ShapeKind::Box:
      w.position = t.position() + rot * (ls.center * s);
      w.halfExtents = glm::max(glm::abs(ls.halfExtents) * s, Vec3(kMinSize * 0.5f));
      break;
    case ShapeKind::Sphere:
      w.position = t.position() + rot * (ls.center * s);
      // A sphere cannot stretch, so the largest scale wins: radius 0.5 at scale (1, 3, 2) becomes
      // 1.5.
      w.radius = std::max(std::abs(ls.radius) * std::max({s.x, s.y, s.z}), kMinSize);
      break;
    case ShapeKind::Capsule: {
      w.position = t.position() + rot * (ls.center * s);
      const int a = w.axis;
      const float across = std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
      w.radius = std::max(std::abs(ls.radius) * across, kMinSize);
      // Height includes the caps, so the radius comes off each half: height 2, radius 0.5 and
      // scale (1, 2, 1) on the y axis give 2 - 0.5 = 1.5. A capsule too short for its caps gets 0
      // and acts as a sphere.
      w.halfSegment = std::max(0.0f, std::abs(ls.height) * s[a] * 0.5f - w.radius);
      break;
    }
    case ShapeKind::Hull:
    case ShapeKind::TriangleMesh:
      // The mesh is built around the object's origin; `center` is its bounds' centre.
      w.position = t.position();
      w.boundsCenter = ls.center * s;
      w.halfExtents = glm::abs(ls.halfExtents) * s;
      break;
  }
  return w;
}

Bounds Collider::bounds() const {
  return worldShape().WorldBounds();
}

Rigidbody* Collider::attachedRigidbody() const {
  if (body_) return body_;
  // Once registered, the proxy's answer is final, even when it is null.
  if (world_) return proxy_.body;
  if (upright_) return nullptr;  // the controller is never part of a body
  for (const GameObject* o = &gameObject(); o; o = o->parent()) {
    // An inactive object's body is passed over, but the search goes on to its parents.
    if (!o->activeInHierarchy()) continue;
    if (Rigidbody* rb = o->GetComponent<Rigidbody>()) return rb;
  }
  return nullptr;
}

std::unique_ptr<btCollisionShape> Collider::BuildShape(const WorldShape& s,
                                                       bool /*onDynamicBody*/) const {
  switch (s.kind) {
    case ShapeKind::Box: {
      auto box = std::make_unique<btBoxShape>(ToBt(s.halfExtents));
      const float smallest = std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
      // Bullet takes the margin out of the box's inside, so a thin box needs a smaller one: a
      // thinnest half extent of 0.05 gives 0.025, while 0.2 gets the full 0.04.
      box->setMargin(std::min(0.04f, smallest * 0.5f));
      return box;
    }
    case ShapeKind::Sphere:
      return std::make_unique<btSphereShape>(s.radius);
    case ShapeKind::Capsule:
      // Bullet has a class per capsule axis, and its height counts only the part between the cap
      // centres, hence twice halfSegment.
      if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, s.halfSegment * 2);
      if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, s.halfSegment * 2);
      return std::make_unique<btCapsuleShape>(s.radius, s.halfSegment * 2);
    default:
      // Hulls and meshes collide with nothing unless a subclass overrides this.
      return std::make_unique<btEmptyShape>();
  }
}

void Collider::AppendWorldTriangles(std::vector<Vec3>& out) const {
  const WorldShape s = worldShape();
  switch (s.kind) {
    case ShapeKind::Box: {
      Vec3 c[8];
      for (int i = 0; i < 8; ++i) {
        const Vec3 sign((i & 1) ? 1 : -1, (i & 2) ? 1 : -1, (i & 4) ? 1 : -1);
        c[i] = s.position + s.rotation * (sign * s.halfExtents);
      }
      // Each face as two triangles, corners by bit index (x = 1, y = 2, z = 4).
      const int faces[6][4] = {{1, 3, 7, 5}, {0, 4, 6, 2}, {2, 6, 7, 3},
                               {0, 1, 5, 4}, {4, 5, 7, 6}, {0, 2, 3, 1}};
      for (const auto& f : faces) {
        // Corners 0 and 2 of a face lie diagonally opposite, so their midpoint is the face's
        // centre.
        const Vec3 outward = (c[f[0]] + c[f[2]]) * 0.5f - s.position;
        PushTriangle(out, c[f[0]], c[f[1]], c[f[2]], outward);
        PushTriangle(out, c[f[0]], c[f[2]], c[f[3]], outward);
      }
      break;
    }
    case ShapeKind::Sphere:
      AppendCapsule(out, s.position, s.position, s.radius);
      break;
    case ShapeKind::Capsule: {
      Vec3 a, b;
      s.Segment(a, b);
      AppendCapsule(out, a, b, s.radius);
      break;
    }
    // Hulls and meshes add no triangles here; their class must override this to supply them.
    default:
      break;
  }
}

void Collider::OnEnable() {
  engine().System<PhysicsWorld>().AddCollider(*this);
}

// An override must call this too, as CharacterController does, or the collider stays registered
// until it is destroyed.
void Collider::OnDisable() {
  if (world_) world_->RemoveCollider(*this);
}

}  // namespace hush
