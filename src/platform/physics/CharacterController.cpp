#include "platform/physics/CharacterController.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/CapsuleSweep.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"

namespace hush {

namespace {

constexpr float kBackOff = 1e-4f;      // stop this short of a touch, against rounding
constexpr float kRecoverSlop = 1e-3f;  // overlaps shallower than this are left alone
constexpr float kPi = 3.14159265358979f;

// Shared by sweeps and the overlap recovery: what the capsule collides with.
bool Blocks(const PhysicsWorld& world, const CharacterController& self,
            const btBroadphaseProxy* proxy) {
  const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  const auto* p = static_cast<const PhysicsProxy*>(o->getUserPointer());
  if (!p || p->inert || p->trigger) return false;
  if (p->collider == &self) return false;
  if (!world.LayersCollide(self.gameObject().layer(), p->layer)) return false;
  // Its own object's parts (a body collider on a child) never block it.
  const GameObject* owner = p->collider ? &p->collider->gameObject() : &p->body->gameObject();
  return owner != &self.gameObject() && !owner->IsChildOf(self.gameObject());
}

struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  SweepCallback(const PhysicsWorld& w, const CharacterController& s, const btVector3& d)
      : world(w), self(s), dir(d) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Blocks(world, self, proxy);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                           bool normalInWorldSpace) override {
    const btVector3 n =
        normalInWorldSpace
            ? r.m_hitNormalLocal
            : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    Offer(r.m_hitFraction, n, r.m_hitPointLocal, r.m_hitCollisionObject,
          r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
    return m_closestHitFraction;
  }
  // A touch found by Bullet's cast or by our own exact sweep.
  void Offer(btScalar fraction, const btVector3& n, const btVector3& at, const btCollisionObject* o,
             int childIndex) {
    // Touching while sliding along or leaving a surface is no obstacle.
    if (n.dot(dir) > -1e-4) return;
    if (fraction >= m_closestHitFraction) return;
    m_closestHitFraction = fraction;
    normal = n;
    point = at;
    object = o;
    child = childIndex;
  }
  const PhysicsWorld& world;
  const CharacterController& self;
  btVector3 dir;
  btVector3 normal{0, 0, 0}, point{0, 0, 0};
  const btCollisionObject* object = nullptr;
  int child = -1;
};

struct RecoverCallback : btCollisionWorld::ContactResultCallback {
  RecoverCallback(const PhysicsWorld& w, const CharacterController& s, const btCollisionObject* p)
      : world(w), self(s), probe(p) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Blocks(world, self, proxy);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    const btScalar d = cp.getDistance();
    if (d < -kRecoverSlop && d < deepest) {
      deepest = d;
      // Bullet's normal points from object 1 towards object 0; we want it towards the probe.
      push = cp.m_normalWorldOnB * (w0->getCollisionObject() == probe ? -d : d);
    }
    return 0;
  }
  const PhysicsWorld& world;
  const CharacterController& self;
  const btCollisionObject* probe;
  btScalar deepest = 0;
  btVector3 push{0, 0, 0};
};

// Whether [lo, hi] lies within [outerLo, outerHi].
bool Contains(const Vec3& outerLo, const Vec3& outerHi, const Vec3& lo, const Vec3& hi) {
  return lo.x >= outerLo.x && lo.y >= outerLo.y && lo.z >= outerLo.z && hi.x <= outerHi.x &&
         hi.y <= outerHi.y && hi.z <= outerHi.z;
}

Vec3 Horizontal(const Vec3& v) {
  return Vec3(v.x, 0, v.z);
}

}  // namespace

struct CharacterController::Sweep {
  float fraction = 1;
  Vec3 normal{0, 0, 0};
  Vec3 point{0, 0, 0};
  Collider* collider = nullptr;
};

CharacterController::CharacterController() {
  upright_ = true;
}
CharacterController::~CharacterController() = default;

void CharacterController::Reflect(TypeBuilder<CharacterController>& t) {
  t.Field("height", &CharacterController::height_)
      .Field("radius", &CharacterController::radius_)
      .Field("center", &CharacterController::center_)
      .Field("skinWidth", &CharacterController::skinWidth_)
      .Field("stepOffset", &CharacterController::stepOffset_)
      .Field("slopeLimit", &CharacterController::slopeLimit_);
}

void CharacterController::SetHeight(float h) {
  height_ = std::abs(h);
  ShapeChanged();
}
void CharacterController::SetRadius(float r) {
  radius_ = std::abs(r);
  ShapeChanged();
}
void CharacterController::SetCenter(const Vec3& c) {
  center_ = c;
  ShapeChanged();
}
void CharacterController::SetSkinWidth(float w) {
  skinWidth_ = std::max(w, 1e-4f);
}
void CharacterController::SetStepOffset(float s) {
  stepOffset_ = std::max(s, 0.0f);
}
void CharacterController::SetSlopeLimit(float degrees) {
  slopeLimit_ = std::clamp(degrees, 0.0f, 90.0f);
}

Collider::LocalShape CharacterController::localShape() const {
  LocalShape s;
  s.kind = ShapeKind::Capsule;
  s.center = center_;
  s.radius = radius_;
  s.height = std::max(height_, 2 * radius_);
  s.axis = 1;
  return s;
}

void CharacterController::OnDisable() {
  Collider::OnDisable();
  flags_ = CollisionFlags::None;
  velocity_ = Vec3(0);
}

void CharacterController::UpdateCapsuleShape() {
  const WorldShape ws = worldShape();
  const float r = ws.radius + std::max(skinWidth_, 1e-4f);
  if (sweepShape_ && r == sweepRadius_ && ws.halfSegment == sweepHalfSegment_) return;
  sweepRadius_ = r;
  sweepHalfSegment_ = ws.halfSegment;
  sweepShape_ = std::make_unique<btCapsuleShape>(r, ws.halfSegment * 2);
  if (!probe_) probe_ = std::make_unique<btCollisionObject>();
  probe_->setCollisionShape(sweepShape_.get());
}

bool CharacterController::SweepCapsule(const Vec3& from, const Vec3& to, Sweep& out) {
  const btVector3 a = ToBt(from), b = ToBt(to);
  SweepCallback cb(*world(), *this, (b - a).normalized());
  const btTransform ta(btQuaternion::getIdentity(), a), tb(btQuaternion::getIdentity(), b);
  const Vec3 reach(sweepRadius_, sweepHalfSegment_ + sweepRadius_, sweepRadius_);
  const Vec3 lo = glm::min(from, to) - reach, hi = glm::max(from, to) + reach;
  if (!Contains(nearLo_, nearHi_, lo, hi)) GatherNear(lo, hi);
  const Vec3 move = to - from;
  for (const Near& n : near_) {
    if (!BoxesMeet(n.lo, n.hi, lo, hi)) continue;
    CapsuleSweep::Hit h;
    switch (CapsuleSweep::Against(*n.object, from, sweepRadius_, sweepHalfSegment_, move, h)) {
      case CapsuleSweep::Outcome::Miss:
        break;
      case CapsuleSweep::Outcome::Hit:
        cb.Offer(h.fraction, ToBt(h.normal), ToBt(h.point), n.object, -1);
        break;
      case CapsuleSweep::Outcome::Unsupported:
        btCollisionWorld::objectQuerySingle(sweepShape_.get(), ta, tb, n.object,
                                            n.object->getCollisionShape(),
                                            n.object->getWorldTransform(), cb, 0);
        break;
    }
  }
  if (!cb.hasHit()) return false;
  out.fraction = static_cast<float>(cb.m_closestHitFraction);
  out.normal = glm::normalize(FromBt(cb.normal));
  out.point = FromBt(cb.point);
  out.collider = PhysicsWorld::ColliderOf(cb.object, cb.child);
  return true;
}

// One walk of the world's trees per move: the sweeps of all its passes look only at what
// this box holds.
void CharacterController::GatherNear(const Vec3& lo, const Vec3& hi) {
  near_.clear();
  nearLo_ = lo;
  nearHi_ = hi;
  world()->SweepCandidates(
      lo, hi,
      [](void* p, btCollisionObject* o) {
        auto& self = *static_cast<CharacterController*>(p);
        if (!o->getBroadphaseHandle() || !Blocks(*self.world(), self, o->getBroadphaseHandle()))
          return;
        btVector3 olo, ohi;
        o->getCollisionShape()->getAabb(o->getWorldTransform(), olo, ohi);
        self.near_.push_back({o, FromBt(olo), FromBt(ohi)});
      },
      this);
}

// A touch on an edge reports a slanted normal; look just past the edge, away from the
// capsule, for the surface that carries it (a step's top, or the steep slope itself).
bool CharacterController::WalkableBelow(const Vec3& contact, const Vec3& capsuleCentre) {
  Vec3 away = Horizontal(contact - capsuleCentre);
  const float len = glm::length(away);
  away = len > 1e-5f ? away / len * 0.02f : Vec3(0);
  RaycastHit h;
  PhysicsWorld& w = *world();
  const uint32_t mask = w.collides_[gameObject().layer() & 31];
  if (!w.Raycast(contact + away + Vec3(0, 0.05f, 0), Vec3(0, -1, 0), h, 0.1f, mask)) return false;
  return h.collider != this && h.normal.y >= walkableCos_ - 1e-4f;
}

void CharacterController::RecoverFromPenetration(Vec3& pos) {
  for (int i = 0; i < 4; ++i) {
    probe_->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(pos)));
    RecoverCallback cb(*world(), *this, probe_.get());
    world()->bullet().contactTest(probe_.get(), cb);
    if (cb.deepest >= 0) return;
    pos += FromBt(cb.push);
  }
}

// Every move ends clear of what it touched, so only something that moved since (or the
// controller itself, placed by code) can overlap it now. Checking that is far cheaper than
// the overlap test.
bool CharacterController::MayOverlap(const Vec3& pos) {
  if (transform().changeCount() != settledChange_) return true;
  const Vec3 reach(sweepRadius_, sweepHalfSegment_ + sweepRadius_, sweepRadius_);
  const Vec3 lo = pos - reach, hi = pos + reach;
  for (const Near& n : near_) {
    if (!BoxesMeet(n.lo, n.hi, lo, hi)) continue;
    const auto* proxy = static_cast<const PhysicsProxy*>(n.object->getUserPointer());
    if (proxy->movedStep >= settledStep_ || (!n.object->isStaticObject() && n.object->isActive()))
      return true;
  }
  return false;
}

void CharacterController::RecordHit(const Sweep& s, const Vec3& dir, float travelled) {
  if (!s.collider) return;
  for (const ControllerColliderHit& h : hits_) {
    if (h.collider == s.collider) return;  // one call per collider per move
  }
  ControllerColliderHit h;
  h.controller = this;
  h.moveDirection = dir;
  h.moveLength = travelled;
  h.point = s.point;
  h.normal = s.normal;
  h.collider = s.collider;
  h.rigidbody = s.collider->attachedRigidbody();
  h.gameObject = &s.collider->gameObject();
  h.transform = &s.collider->transform();
  hits_.push_back(h);
  hitRefs_.emplace_back(s.collider);
}

float CharacterController::SlidePass(Vec3& pos, Vec3 move, Pass pass, CollisionFlags& flags,
                                     int maxIterations) {
  float covered = 0;
  const float moveLen = glm::length(move);
  if (moveLen < 1e-6f) return 0;
  const Vec3 original = move / moveLen;
  for (int i = 0; i < maxIterations; ++i) {
    const float len = glm::length(move);
    if (len < 1e-6f) break;
    const Vec3 dir = move / len;
    Sweep s;
    if (!SweepCapsule(pos, pos + move, s)) {
      pos += move;
      covered += len;
      break;
    }
    const float go = std::max(0.0f, s.fraction * len - kBackOff);
    pos += dir * go;
    covered += go;
    RecordHit(s, dir, covered);
    const Vec3 n = s.normal;
    move *= 1.0f - s.fraction;
    switch (pass) {
      case Pass::Up:
        flags = flags | CollisionFlags::Above;
        return covered;
      case Pass::Side: {
        const bool walkable = n.y >= walkableCos_ - 1e-4f;
        if (n.y < -0.3f) {
          flags = flags | CollisionFlags::Above;
        } else if (!walkable) {
          flags = flags | CollisionFlags::Sides;
        }
        // Too steep to walk on: a wall, whatever its tilt, so it cannot be climbed.
        Vec3 plane = walkable ? n : Horizontal(n);
        const float pl = glm::length(plane);
        if (pl < 1e-4f) return covered;
        plane /= pl;
        move -= plane * glm::dot(move, plane);
        if (glm::dot(move, original) <= 0) return covered;  // wedged in a corner
        break;
      }
      case Pass::Down: {
        if (n.y > 0) {
          flags = flags | CollisionFlags::Below;
        } else {
          flags = flags | CollisionFlags::Sides;
        }
        if (n.y >= walkableCos_ - 1e-4f ||
            (n.y > 0 && s.point.y <= stepTop_ && WalkableBelow(s.point, pos))) {
          landedSteep_ = false;
          return covered;  // standing: no sliding down walkable ground
        }
        landedSteep_ = true;
        move -= n * glm::dot(move, n);  // slide down what is too steep to stand on
        break;
      }
    }
  }
  return covered;
}

CollisionFlags CharacterController::Move(const Vec3& displacement) {
  if (!world() || !isActiveAndEnabled()) return CollisionFlags::None;
  if (delivering_) {
    log::Warning("CharacterController.Move on {} from its own hit callback is ignored",
                 gameObject().path());
    return flags_;
  }
  walkableCos_ = std::cos(std::clamp(slopeLimit_, 0.0f, 90.0f) * kPi / 180.0f);
  UpdateCapsuleShape();
  Transform& t = transform();
  const Vec3 start = worldShape().position;
  Vec3 pos = start;
  hits_.clear();
  hitRefs_.clear();
  // Every pass stays within the move's length of the start, a step climbed included.
  const float reachAll = glm::length(displacement) + 2 * stepOffset_ + 0.05f;
  if (std::isfinite(reachAll)) {
    const Vec3 reach =
        Vec3(sweepRadius_, sweepHalfSegment_ + sweepRadius_, sweepRadius_) + Vec3(reachAll);
    GatherNear(pos - reach, pos + reach);
  } else {
    GatherNear(pos, pos);
  }
  if (MayOverlap(pos)) {
    RecoverFromPenetration(pos);
    if (pos != start) nearHi_ = nearLo_ - Vec3(1);  // pushed out: gather again when sweeping
  }
  const Vec3 settled = pos;
  // An edge may carry the capsule only if it is no higher than a step above the ground it
  // stands on (the skin's bottom, not the capsule's: the capsule hovers the skin above it).
  const float ground = settled.y - (sweepHalfSegment_ + sweepRadius_);
  stepTop_ = ground + stepOffset_ + 1e-3f;

  const float vertical = std::isfinite(displacement.y) ? displacement.y : 0.0f;
  Vec3 side = Horizontal(displacement);
  if (!std::isfinite(side.x) || !std::isfinite(side.z)) side = Vec3(0);
  const bool sideways = glm::dot(side, side) > 1e-12f;
  struct Outcome {
    Vec3 pos;
    CollisionFlags flags;
    bool steep;
  };
  // Up by the wanted rise plus `step`, across, then down by the wanted fall plus whatever of
  // the step was climbed.
  auto run = [&](float step) {
    Vec3 p = settled;
    CollisionFlags f = CollisionFlags::None;
    landedSteep_ = false;
    const float rise = std::max(vertical, 0.0f);
    float climbed = 0;
    if (rise + step > 0) climbed = SlidePass(p, kUp * (rise + step), Pass::Up, f, 1);
    if (rise <= 0)
      f = f & (CollisionFlags::Sides | CollisionFlags::Below);  // only a rise meets the ceiling
    const float stepped = std::max(0.0f, climbed - rise);
    if (sideways) SlidePass(p, side, Pass::Side, f, 4);
    const float fall = std::max(-vertical, 0.0f) + stepped;
    if (fall > 0) SlidePass(p, -kUp * fall, Pass::Down, f, 4);
    return Outcome{p, f, landedSteep_};
  };
  Outcome done = run(0);
  if (sideways && stepOffset_ > 0 && Any(done.flags & CollisionFlags::Sides)) {
    // Blocked: try again lifted by the step height. The lifted try wins only on progress in
    // the wanted direction: its down pass may slide back off an edge it could not clear, and
    // taking that would pull the capsule (and what it pushes) backwards. A step that ends on
    // a slope too steep to stand on, or higher than a step, is no step.
    const Outcome lifted = run(stepOffset_);
    const Vec3 want = side / glm::length(side);
    const float plainGain = glm::dot(Horizontal(done.pos - settled), want);
    const float liftedGain = glm::dot(Horizontal(lifted.pos - settled), want);
    const float rise = lifted.pos.y - settled.y;
    const bool tooHigh = rise > std::max(vertical, 0.0f) + stepOffset_ + 1e-3f;
    if (!(lifted.steep && rise > 1e-3f) && !tooHigh && liftedGain > plainGain + 1e-4f)
      done = lifted;
  }
  pos = done.pos;
  const CollisionFlags flags = done.flags;

  const Vec3 moved = pos - start;
  t.SetPosition(t.position() + moved);
  const float dt = engine().clock().deltaTime();
  velocity_ = dt > 0 ? moved / dt : Vec3(0);
  flags_ = flags;
  world()->PoseCollider(*this);
  world()->PlaceStandalone(*this);
  settledChange_ = t.changeCount();
  settledStep_ = world()->nextStep_;
  DeliverHits();
  return flags_;
}

void CharacterController::DeliverHits() {
  GameObject& o = gameObject();
  delivering_ = true;
  for (size_t i = 0; i < hits_.size(); ++i) {
    if (!hitRefs_[i] || !o.activeInHierarchy()) continue;
    for (size_t k = 0; k < o.componentCount(); ++k) {
      Component* c = o.component(k);
      if (c->type().callbacks & kCbControllerHit) c->OnControllerColliderHit(hits_[i]);
    }
  }
  delivering_ = false;
}

}  // namespace hush
