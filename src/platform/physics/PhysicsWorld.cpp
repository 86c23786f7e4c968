/*
 * Runs the Bullet world behind the scene's colliders and bodies, and answers ray, sphere and box
 * queries on them. A step copies changed transforms into Bullet, simulates once, writes awake
 * bodies back to their transforms and then lets the contact tracker deliver its calls. A collider
 * is either a part of a body's shape or a collision object of its own; when that choice or its
 * scale changes, its Bullet side is taken down and built again. Queries gather candidates from a
 * tree of still colliders, a loose list and the bodies' parts. The pair cache, the dispatcher and
 * the trigger pairs share one change counter.
 */
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletDynamicsCommon.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <new>
#include <unordered_map>
#include <vector>

#include "platform/base/Log.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/ShapeQuery.h"
#include "platform/physics/StaticTree.h"
#include "platform/reflect/TypeInfo.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"

namespace hush {

namespace {

// A collider placed this far in one step has jumped (a teleport), not moved.
constexpr float kJump = 0.25f;

// The user pointer is the address of the `proxy_` field inside the owning Collider or Rigidbody,
// set when the object is built. The owner must therefore stay at its address while the Bullet
// object exists.
const PhysicsProxy* ProxyOf(const btCollisionObject* o) {
  return static_cast<const PhysicsProxy*>(o->getUserPointer());
}

// Some component on the collider's object, or on its body's object, hears trigger contacts
// (the receivers the contact tracker calls).
bool HearsTriggers(const Collider& c, const Rigidbody* body) {
  // The callbacks are a bit set per game object, so one receiver among its components is enough.
  // Callers that account for the body's own object separately pass a null body.
  if (c.gameObject().attachedCallbacks() & kCbTrigger) return true;
  return body && (body->gameObject().attachedCallbacks() & kCbTrigger);
}

// Positions may differ by less than 1e-5 units (squared: 1e-10). The rotation test takes the
// absolute dot product because q and -q are the same rotation, giving +1 and -1.
bool NearlySame(const btTransform& a, const btTransform& b) {
  return (a.getOrigin() - b.getOrigin()).length2() < 1e-10 &&
         std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1) < 1e-7;
}

// Oriented boxes `ea`, `eb` (half sizes) at `ta`, `tb` overlap: no separating axis among the
// 15 candidates (touching counts as overlapping).
bool BoxesOverlap(const btTransform& ta, const btVector3& ea, const btTransform& tb,
                  const btVector3& eb) {
  // r[i][j] is the dot product of a's axis i with b's axis j, so the whole test runs in a's frame
  // and needs no further world-space axes.
  const btMatrix3x3 r = ta.getBasis().transposeTimes(tb.getBasis());
  const btVector3 d = tb.getOrigin() - ta.getOrigin();
  // The vector between the centres, expressed along a's three axes.
  const btVector3 t(d.dot(ta.getBasis().getColumn(0)), d.dot(ta.getBasis().getColumn(1)),
                    d.dot(ta.getBasis().getColumn(2)));
  btScalar ar[3][3];
  for (int i = 0; i < 3; ++i) {
    // The cross product of two parallel edges has almost no length, so both sides of the edge test
    // come near 0 and rounding alone could report a gap. The padding keeps the right side slightly
    // larger, at the price of counting a hair's breadth apart as touching.
    for (int j = 0; j < 3; ++j) ar[i][j] = std::abs(r[i][j]) + 1e-6f;  // near-parallel edges
  }
  // Face axes of a: the centre distance along the axis against a's half size plus b's reach along
  // it. Two aligned boxes of half size 1 with centres 2 apart give 2 > 1 + 1.000001 + 0.000002,
  // which is false, so they count as touching.
  for (int i = 0; i < 3; ++i) {
    if (std::abs(t[i]) > ea[i] + eb[0] * ar[i][0] + eb[1] * ar[i][1] + eb[2] * ar[i][2])
      return false;
  }
  // Face axes of b, with the centre vector projected onto each of them through r.
  for (int j = 0; j < 3; ++j) {
    const btScalar along = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::abs(along) > ea[0] * ar[0][j] + ea[1] * ar[1][j] + ea[2] * ar[2][j] + eb[j])
      return false;
  }
  // The nine axes made by crossing an edge of a with an edge of b. They aren't normalised: both
  // sides of the comparison carry the same length factor. The half size along the crossed edge
  // itself drops out, since the axis is perpendicular to it.
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const btScalar ra = ea[i1] * ar[i2][j] + ea[i2] * ar[i1][j];
      const btScalar rb = eb[j1] * ar[i][j2] + eb[j2] * ar[i][j1];
      if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

}  // namespace

// A pair of convex shapes with a trigger among them: only whether they overlap is ever read,
// so the pair keeps one flag instead of a contact manifold (most of a kilobyte each, walked by
// the island pass every step), and never asks for a penetration depth. Two boxes take a
// separating-axis test, other shapes the distance between their cores against their margins.
namespace {
// Spheres and unscaled capsules are a segment grown by a radius (a sphere's segment is a
// point): crowds of hearing spheres over figures' capsules are tested in closed form, as GJK
// on each of thousands of pairs every step is most of a crowded frame.
bool RoundSegment(const btCollisionShape* shape, const btTransform& t, btVector3& p, btVector3& q,
                  btScalar& radius) {
  // Returning false leaves the outputs unset and sends the pair to the general distance test in
  // Overlap.
  const btVector3& s = shape->getLocalScaling();
  if (s.x() != 1 || s.y() != 1 || s.z() != 1) return false;
  if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    p = q = t.getOrigin();
    radius = static_cast<const btSphereShape*>(shape)->getRadius();
    return true;
  }
  if (shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
    const auto* cap = static_cast<const btCapsuleShape*>(shape);
    // Bullet's half height covers the straight part without the caps. With half height 1 and
    // radius 0.5 the segment is 2 long and the whole capsule 3.
    const btVector3 half = t.getBasis().getColumn(cap->getUpAxis()) * cap->getHalfHeight();
    p = t.getOrigin() - half;
    q = t.getOrigin() + half;
    radius = cap->getRadius();
    return true;
  }
  return false;
}

// Squared distance between the segments p1q1 and p2q2, either of which may be a point.
btScalar SegmentDistanceSqr(const btVector3& p1, const btVector3& q1, const btVector3& p2,
                            const btVector3& q2) {
  // Finds the closest points p1 + d1*s and p2 + d2*u with s and u held in 0..1. Lengths squared at
  // or below this limit count as points, which keeps the divisions below away from zero. For
  // (0,0,0)-(2,0,0) and (1,1,0)-(1,3,0), s comes out as 0.5 and u as -0.5; u is clamped to 0, s
  // stays 0.5, and the result is 1.
  constexpr btScalar kTiny = btScalar(1e-12);
  const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const btScalar a = d1.dot(d1), e = d2.dot(d2), f = d2.dot(r);
  btScalar s = 0, u = 0;
  if (a <= kTiny && e <= kTiny) return r.length2();
  if (a <= kTiny) {
    u = btClamped(f / e, btScalar(0), btScalar(1));
  } else {
    const btScalar c = d1.dot(r);
    if (e <= kTiny) {
      s = btClamped(-c / a, btScalar(0), btScalar(1));
    } else {
      const btScalar b = d1.dot(d2), denom = a * e - b * b;
      // `denom` is near zero for parallel segments, where many points are equally close; starting
      // from s = 0 is then as good as another choice, and u follows from it.
      s = denom > kTiny ? btClamped((b * f - c * e) / denom, btScalar(0), btScalar(1)) : 0;
      u = (b * s + f) / e;
      // Once u is held at an end of the second segment, the s found for the unclamped u no longer
      // fits, so it is worked out again as the point of the first segment nearest to that end.
      if (u < 0) {
        u = 0;
        s = btClamped(-c / a, btScalar(0), btScalar(1));
      } else if (u > 1) {
        u = 1;
        s = btClamped((b - c) / a, btScalar(0), btScalar(1));
      }
    }
  }
  return ((p1 + d1 * s) - (p2 + d2 * u)).length2();
}
}  // namespace

// Made by the near callback for a pair that FitsTriggerOverlap accepts, and kept in the pair until
// Bullet frees its algorithm. Each instance registers itself in the dispatcher's list, and
// TouchingTriggerPairs reads the overlaps from there.
class PhysicsWorld::TriggerOverlapAlgorithm : public btCollisionAlgorithm {
 public:
  TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                          const btCollisionObject* a, const btCollisionObject* b,
                          std::vector<TriggerOverlapAlgorithm*>& all, uint64_t& changes)
      : btCollisionAlgorithm(ci), a_(a), b_(b), all_(all), index_(all.size()), changes_(changes) {
    // index_ was taken from the size before this push, so it names this entry's place.
    all.push_back(this);
  }
  ~TriggerOverlapAlgorithm() override {
    // A touching pair that goes away changes the set of touching pairs just as a flip does; one
    // that wasn't touching leaves no trace.
    if (touching_) ++changes_;
    // The last entry takes the freed place and learns its new index, which keeps removal constant
    // in time. It also works when this entry is the last: it overwrites itself and is popped.
    TriggerOverlapAlgorithm* last = all_.back();
    all_[index_] = last;
    last->index_ = index_;
    all_.pop_back();
  }
  TriggerOverlapAlgorithm(const TriggerOverlapAlgorithm&) = delete;
  TriggerOverlapAlgorithm& operator=(const TriggerOverlapAlgorithm&) = delete;

  void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                        const btDispatcherInfo&, btManifoldResult*) override {
    const bool was = touching_;
    touching_ = Overlap(a, b, was);
    if (touching_ != was) ++changes_;
  }
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    // A fraction of 1 means no impact before the end of the motion.
    return 1;
  }
  // There is no manifold to report, so code that walks the manifolds doesn't meet these pairs.
  void getAllContactManifolds(btManifoldArray&) override {}

  bool touching() const { return touching_; }
  const btCollisionObject* a() const { return a_; }
  const btCollisionObject* b() const { return b_; }

 private:
  static bool Overlap(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                      bool was) {
    const btTransform& ta = a->getWorldTransform();
    const btTransform& tb = b->getWorldTransform();
    if (a->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE &&
        b->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      const auto* sa = static_cast<const btBoxShape*>(a->getCollisionShape());
      const auto* sb = static_cast<const btBoxShape*>(b->getCollisionShape());
      // Bullet stores a box's half sizes reduced by its margin; the sizes with the margin are the
      // true outer ones.
      return BoxesOverlap(ta, sa->getHalfExtentsWithMargin(), tb, sb->getHalfExtentsWithMargin());
    }
    btVector3 pa, qa, pb, qb;
    btScalar ra, rb;
    // Two round shapes touch when their segments are no further apart than both radii together.
    // Comparing squares saves the root: radii 0.5 and 0.3 touch up to a squared distance of 0.64.
    if (RoundSegment(a->getCollisionShape(), ta, pa, qa, ra) &&
        RoundSegment(b->getCollisionShape(), tb, pb, qb, rb))
      return SegmentDistanceSqr(pa, qa, pb, qb) <= (ra + rb) * (ra + rb);
    // The cast to a convex shape holds because the near callback makes this algorithm only for
    // pairs in which both shapes are convex.
    const auto* sa = static_cast<const btConvexShape*>(a->getCollisionShape());
    const auto* sb = static_cast<const btConvexShape*>(b->getCollisionShape());
    // The solver needs a starting direction of some length, so shapes with coinciding centres get
    // the x axis instead.
    btVector3 guess = tb.getOrigin() - ta.getOrigin();
    if (guess.fuzzyZero()) guess.setValue(1, 0, 0);
    btGjkEpaSolver2::sResults r;
    if (btGjkEpaSolver2::Distance(sa, ta, sb, tb, guess, r))
      return r.distance <= sa->getMargin() + sb->getMargin();
    // Distance returns false when the cores themselves intersect, which is an overlap even before
    // the margins are counted.
    if (r.status == btGjkEpaSolver2::sResults::Penetrating) return true;
    return was;  // a degenerate case keeps what it found last
  }

  const btCollisionObject* a_;
  const btCollisionObject* b_;
  std::vector<TriggerOverlapAlgorithm*>& all_;
  size_t index_;
  uint64_t& changes_;
  bool touching_ = false;
};

namespace {
// Compounds and triangle meshes aren't convex, so a trigger meeting one gets Bullet's own
// algorithm and a manifold. The answer must stay the same while a pair lives, as the near callback
// also uses it to decide who counts changes; RebuildBody swaps a body's shape only while the body
// is out of the world.
bool FitsTriggerOverlap(const btCollisionObject* a, const btCollisionObject* b) {
  return (ProxyOf(a)->trigger || ProxyOf(b)->trigger) && a->getCollisionShape()->isConvex() &&
         b->getCollisionShape()->isConvex();
}
}  // namespace

// Knows the step being simulated, so the narrow phase can skip pairs of still objects.
class PhysicsWorld::Dispatcher : public btCollisionDispatcher {
 public:
  explicit Dispatcher(btCollisionConfiguration* c) : btCollisionDispatcher(c) {
    setNearCallback(&Near);
  }
  // OnPhysicsStep sets this before it syncs and simulates. It is compared with the `movedStep`
  // stamps, which are taken from the same counter.
  uint32_t step = 0;
  // Points at the live algorithms without owning them; they add and remove themselves.
  std::vector<TriggerOverlapAlgorithm*> triggerPairs;
  // Grows with everything that may change which pairs touch: pairs made or dropped, trigger
  // overlaps that flip, and every narrow-phase run of a pair with a contact manifold.
  uint64_t changes = 0;

  // Bullet skips two sleeping objects; a trigger over a still wall must still be seen.
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    const PhysicsProxy* pa = ProxyOf(a);
    const PhysicsProxy* pb = ProxyOf(b);
    if ((pa && pa->trigger) || (pb && pb->trigger)) return true;
    return btCollisionDispatcher::needsCollision(a, b);
  }

 private:
  static void Near(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const uint32_t step = static_cast<Dispatcher&>(d).step;
    // An object placed during this step's sync carries this step's number. A sleeping wall moved
    // by code before step 7 is stamped 7, so its pairs are tested in step 7 although neither side
    // may be active.
    const bool moved = ProxyOf(o0)->movedStep == step || ProxyOf(o1)->movedStep == step;
    // Two resting or static objects keep the contacts they had (a trigger over a wall too).
    if (pair.m_algorithm && !moved && !o0->isActive() && !o1->isActive()) return;
    // No parent wrapper, and -1 for part and index: the wrapper stands for the whole object rather
    // than a child or a triangle.
    btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0, o0->getWorldTransform(), -1,
                                -1);
    btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1, o1->getWorldTransform(), -1,
                                -1);
    if (!pair.m_algorithm && FitsTriggerOverlap(o0, o1)) {
      // Bullet frees pair algorithms from its own pool, so this one is placed in it.
      btCollisionAlgorithmConstructionInfo ci(&d, 0);
      pair.m_algorithm = new (d.allocateCollisionAlgorithm(sizeof(TriggerOverlapAlgorithm)))
          TriggerOverlapAlgorithm(ci, o0, o1, static_cast<Dispatcher&>(d).triggerPairs,
                                  static_cast<Dispatcher&>(d).changes);
    } else if (!pair.m_algorithm) {
      // Takes the algorithm Bullet has registered for these two shape types. The null manifold
      // lets the algorithm get its own.
      pair.m_algorithm = d.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    }
    if (!pair.m_algorithm) return;
    // A manifold's contacts may change with every run; a trigger overlap counts its own flips.
    if (!FitsTriggerOverlap(o0, o1)) ++static_cast<Dispatcher&>(d).changes;
    btManifoldResult result(&w0, &w1);
    pair.m_algorithm->processCollision(&w0, &w1, info, &result);
  }
};

// Bullet's pair cache walks every pair of the world for each object that leaves it, so a scene
// of many overlapping colliders unloaded in time that grew with the square of its pairs. This
// one also knows each proxy's partners and drops only the pairs of the one leaving.
class PhysicsWorld::PairCache : public btHashedOverlappingPairCache {
 public:
  explicit PairCache(uint64_t& changes) : changes_(changes) {}
  btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override {
    // The base class hands back the existing pair when the two are already paired, and null when
    // the filter refuses them. Only a grown count means a new pair, so partners aren't listed
    // twice.
    const int before = getNumOverlappingPairs();
    btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(a, b);
    if (pair && getNumOverlappingPairs() > before) {
      ++changes_;
      partners_[a].push_back(b);
      partners_[b].push_back(a);
    }
    return pair;
  }
  void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b,
                              btDispatcher* dispatcher) override {
    // Partners are unlinked on both sides only if a pair was really dropped, which the count
    // shows.
    const int before = getNumOverlappingPairs();
    void* info = btHashedOverlappingPairCache::removeOverlappingPair(a, b, dispatcher);
    if (getNumOverlappingPairs() < before) {
      ++changes_;
      Unlink(a, b);
      Unlink(b, a);
    }
    return info;
  }
  // Frees the algorithms and contacts of the proxy's pairs but leaves the pairs themselves in the
  // cache. The partner lists therefore don't change during the walk.
  void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
    const auto it = partners_.find(proxy);
    if (it == partners_.end()) return;
    for (btBroadphaseProxy* other : it->second) {
      if (btBroadphasePair* pair = findPair(proxy, other)) cleanOverlappingPair(*pair, dispatcher);
    }
  }
  void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                             btDispatcher* dispatcher) override {
    const auto it = partners_.find(proxy);
    if (it == partners_.end()) return;
    // The list is taken out and its entry erased first, because each removal below calls Unlink,
    // which would otherwise shrink the list being walked. Unlink finds no entry for the leaving
    // proxy and returns.
    const std::vector<btBroadphaseProxy*> others = std::move(it->second);
    partners_.erase(it);
    for (btBroadphaseProxy* other : others) removeOverlappingPair(proxy, other, dispatcher);
  }

 private:
  void Unlink(btBroadphaseProxy* from, btBroadphaseProxy* other) {
    const auto it = partners_.find(from);
    if (it == partners_.end()) return;
    std::vector<btBroadphaseProxy*>& list = it->second;
    // The order of partners carries no meaning, so the last one fills the gap.
    const auto at = std::find(list.begin(), list.end(), other);
    if (at != list.end()) {
      *at = list.back();
      list.pop_back();
    }
    // An entry without partners is dropped, so the map doesn't keep keys for proxies that have
    // left all their pairs.
    if (list.empty()) partners_.erase(it);
  }

  // Mirrors the pair cache in both directions: when a lists b, b lists a. The overrides above must
  // be the ones to change it, together with the base class.
  std::unordered_map<const btBroadphaseProxy*, std::vector<btBroadphaseProxy*>> partners_;
  uint64_t& changes_;
};

// Which pairs the broad phase keeps: layers that meet; never two parts of one body; triggers
// sense everything, unless no one on either side hears it; solid pairs need a simulated body
// on one side.
struct PhysicsWorld::FilterCallback : btOverlapFilterCallback {
  explicit FilterCallback(const PhysicsWorld& w) : world(w) {}
  // Asked only when a pair is about to be made. A later change to a layer, to `hears` or to the
  // layer table has no effect on existing pairs until the object is reinserted.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const PhysicsProxy* a = ProxyOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    const PhysicsProxy* b = ProxyOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    if (!a || !b || a->inert || b->inert) return false;
    // A carried trigger names its carrier as body too, so it doesn't sense the solid parts it
    // travels with. Plain static colliders have a null body and pass on to the next test.
    if (a->body && a->body == b->body) return false;
    if (!world.LayersCollide(a->layer, b->layer)) return false;
    if (a->trigger || b->trigger) return a->hears || b->hears;
    // Two kinematic or static solids, or one of each, have nothing the solver could move.
    return a->dynamic || b->dynamic;
  }
  const PhysicsWorld& world;
};

PhysicsWorld::PhysicsWorld(Engine& engine) : EngineSystem(engine) {
  config_ = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher_ = std::make_unique<Dispatcher>(config_.get());
  // The cache keeps a reference to the dispatcher's counter, so the dispatcher must be made first
  // and outlive the cache.
  pairs_ = std::make_unique<PairCache>(dispatcher_->changes);
  broadphase_ = std::make_unique<btDbvtBroadphase>(pairs_.get());
  solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
  filter_ = std::make_unique<FilterCallback>(*this);
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                     solver_.get(), config_.get());
  world_->setGravity(ToBt(gravity_));
  // Still objects are re-boxed when they move, not every step.
  world_->setForceUpdateAllAabbs(false);
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  contacts_ = std::make_unique<ContactTracker>(*this);
  statics_ = std::make_unique<StaticTree>();
  // All bits set: each layer meets all 32 until a pair is ignored.
  std::fill(std::begin(collides_), std::end(collides_), ~0u);
  for (const auto& [a, b] : engine.scenes().project().ignoredCollisions())
    IgnoreLayerCollision(a, b, true);
}

PhysicsWorld::~PhysicsWorld() {
  // Objects are torn down before the facilities; anything still here is dropped quietly.
  for (Collider* c : colliders_) {
    if (!c) continue;
    // Forgets the pairs without calls, since the scene is being torn down.
    contacts_->Forget(*c);
    if (c->object_) world_->removeCollisionObject(c->object_.get());
    c->object_.reset();
    c->body_ = nullptr;
    // With the world cleared, a later RemoveCollider for this collider returns at once instead of
    // reaching into a destroyed world. The bodies below get the same treatment.
    c->world_ = nullptr;
    c->slot_ = -1;
  }
  for (Rigidbody* b : bodies_) {
    if (b->inWorld_) world_->removeRigidBody(b->body_.get());
    b->inWorld_ = false;
    b->world_ = nullptr;
    b->colliders_.clear();
    b->triggers_.clear();
  }
}

btCollisionDispatcher& PhysicsWorld::dispatcher() {
  return *dispatcher_;
}

uint64_t PhysicsWorld::contactChanges() const {
  return dispatcher_->changes;
}

// Adds to `out` without clearing it. The order follows the dispatcher's list, which removals
// shuffle, so callers shouldn't rely on it.
void PhysicsWorld::TouchingTriggerPairs(
    std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>>& out) const {
  for (const TriggerOverlapAlgorithm* t : dispatcher_->triggerPairs) {
    if (t->touching()) out.emplace_back(t->a(), t->b());
  }
}

void PhysicsWorld::SetGravity(const Vec3& g) {
  gravity_ = g;
  world_->setGravity(ToBt(g));
  // Bodies are built with BT_DISABLE_WORLD_GRAVITY, so the world's new value doesn't reach them by
  // itself.
  for (Rigidbody* b : bodies_) b->ApplyMassAndGravity();
}

uint32_t PhysicsWorld::LayerMask(std::initializer_list<std::string_view> names) const {
  return engine().scenes().project().LayerMask(names);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    log::Warning("IgnoreLayerCollision: layers must be 0..31, got {} and {}", a, b);
    return;
  }
  // The table is kept symmetric: ignoring 3 and 5 clears bit 5 of row 3 and bit 3 of row 5.
  // Looking at one row is thus enough to tell whether something changed. The costly refiltering
  // waits for the next SyncTransforms, so many calls in a row cost one pass.
  const uint32_t before = collides_[a];
  if (ignore) {
    collides_[a] &= ~(1u << b);
    collides_[b] &= ~(1u << a);
  } else {
    collides_[a] |= 1u << b;
    collides_[b] |= 1u << a;
  }
  if (collides_[a] != before) refilter_ = true;
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  return !LayersCollide(a, b);
}

int PhysicsWorld::contactCount() const {
  return contacts_->pairCount();
}

void PhysicsWorld::Summarize(nlohmann::json& summary) const {
  summary["physics"] = {{"colliders", colliderCount_},
                        {"bodies", static_cast<int>(bodies_.size())},
                        {"contacts", contacts_->pairCount()}};
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* o, int childIndex) {
  const PhysicsProxy* p = o ? ProxyOf(o) : nullptr;
  if (!p) return nullptr;
  // A carried trigger has both a collider and a body set, so the collider must be looked at first.
  // For a body's compound, `childIndex` selects the part.
  if (p->collider) return p->collider;
  return p->body ? p->body->ColliderAt(childIndex) : nullptr;
}

// --- Colliders --------------------------------------------------------------------------

Rigidbody* PhysicsWorld::FindBody(const Collider& c) const {
  if (c.upright_) return nullptr;  // controllers stand alone
  // Starts at the collider's own object and takes the nearest body upwards. A body that isn't
  // registered here is passed over, which is how RemoveBody lets its colliders find another body
  // further up.
  for (GameObject* o = &c.gameObject(); o; o = o->parent()) {
    if (Rigidbody* rb = o->GetComponent<Rigidbody>(); rb && rb->world_ == this) return rb;
  }
  return nullptr;
}

// Takes the snapshot of pose, scale, change count and layer that SyncCollider compares against and
// that the queries read. Whoever needs the old values must read them before this call.
void PhysicsWorld::PoseCollider(Collider& c) {
  c.posed_ = c.worldShape();
  c.scale_ = glm::abs(c.transform().lossyScale());
  c.seenChange_ = c.transform().changeCount();
  c.seenLayer_ = c.gameObject().layer();
}

// Expects `posed_` to hold the new pose already, while the Bullet object still has the old one;
// the jump test needs both.
void PhysicsWorld::PlaceStandalone(Collider& c) {
  btCollisionObject* o = c.object_.get();
  // What rested on a moved solid may fall now; nothing rests on a trigger.
  const bool wake = !c.proxy_.mover && !c.isTrigger_;
  // Wakes bodies around the old place here and, after the move, around the new one below.
  if (wake) WakeAround(o);
  // A jump (a teleport): Bullet would carry the old contacts along, and one moved along its
  // normal reads as a deeper overlap, so a zone left this way would never hear the exit.
  // Its pairs start afresh instead.
  if (glm::distance(FromBt(o->getWorldTransform().getOrigin()), c.posed_.position) > kJump)
    ForgetContacts(o);
  o->setWorldTransform(ToBt(c.posed_.position, c.posed_.rotation));
  world_->updateSingleAabb(o);
  if (wake) WakeAround(o);
  if (!c.proxy_.mover) {
    // The tree was built with the collider's old bounds, so the loose list, which reads the
    // current pose, takes over.
    if (c.treeSlot_ >= 0) {
      // Out of the tree of still colliders until it is next rebuilt.
      statics_->Remove(c);
      AddLoose(c);
    }
  }
  // Makes the near callback test this object's pairs in the coming step even if both sides are
  // asleep.
  c.proxy_.movedStep = nextStep_;
}

void PhysicsWorld::WakeAround(btCollisionObject* o) {
  struct Waker : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
      if (!other->isStaticOrKinematicObject()) other->activate(true);
      return true;
    }
  } waker;
  btVector3 lo, hi;
  o->getCollisionShape()->getAabb(o->getWorldTransform(), lo, hi);
  // A resting body may sit slightly apart from its support. With a solid's top at y = 1, a body
  // whose box begins at 1.03 is still found and woken.
  const btVector3 slack(0.05f, 0.05f, 0.05f);
  broadphase_->aabbTest(lo - slack, hi + slack, waker);
}

void PhysicsWorld::AddCollider(Collider& c) {
  if (c.world_) return;
  // A slot stays with its collider while it is registered, and the contact tracker builds its pair
  // keys from slots. Entries are therefore not moved: a removal leaves a null, and the slot is
  // reused later.
  int slot;
  if (!freeSlots_.empty()) {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
    colliders_[static_cast<size_t>(slot)] = &c;
  } else {
    slot = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
  }
  c.slot_ = slot;
  c.world_ = this;
  ++colliderCount_;
  Home(c);
}

// Gives a registered collider its Bullet side: a child of its body, or an object of its own.
void PhysicsWorld::Home(Collider& c) {
  // The pose comes first, as BuildShape and RebuildBody both work from it.
  PoseCollider(c);
  Rigidbody* body = FindBody(c);
  // The old shape goes before the new one is built, because a mesh collider's Bullet shape points
  // into triangle data that building may replace.
  c.shape_.reset();
  c.shape_ = c.BuildShape(c.posed_, body && !body->isKinematic_ && !c.isTrigger_);
  // Contact response is switched off for a whole collision object, so a trigger can't be one part
  // of a solid compound. It gets its own object and is carried along instead.
  if (body && !c.isTrigger_) {
    c.body_ = body;
    body->colliders_.push_back(&c);
    RebuildBody(*body);
  } else {
    InsertStandalone(c, body);
  }
}

// Takes a registered collider's Bullet side away (it stays registered).
void PhysicsWorld::Unhome(Collider& c) {
  // The collider leaves the list before the rebuild, so the new compound no longer refers to its
  // shape. Callers may release the shape only after this.
  if (Rigidbody* body = c.body_) {
    std::erase(body->colliders_, &c);
    c.body_ = nullptr;
    c.childIndex_ = -1;
    RebuildBody(*body);
  } else {
    RemoveStandalone(c);
  }
}

void PhysicsWorld::InsertStandalone(Collider& c, Rigidbody* carrier) {
  auto o = std::make_unique<btCollisionObject>();
  o->setCollisionShape(c.shape_.get());
  const bool controller = c.upright_;
  // A mover is kinematic and stays awake: a controller, or a trigger carried by a body. Other
  // standalone colliders are static.
  const bool mover = controller || carrier != nullptr;
  int flags = 0;
  if (c.isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  flags |= mover ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  o->setCollisionFlags(flags);
  // Movers stay awake; still objects sleep so their pairs cost nothing until they move.
  o->forceActivationState(mover ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  o->setWorldTransform(ToBt(c.posed_.position, c.posed_.rotation));
  // The proxy must be complete before addCollisionObject, which can ask the pair filter about the
  // new object. AddLoose reads `mover` from it as well.
  c.proxy_ = PhysicsProxy{};
  c.proxy_.collider = &c;
  c.proxy_.body = carrier;
  c.proxy_.layer = c.gameObject().layer();
  c.proxy_.trigger = c.isTrigger_;
  c.proxy_.hears = HearsTriggers(c, carrier);
  c.proxy_.mover = mover;
  c.proxy_.movedStep = nextStep_;
  o->setUserPointer(&c.proxy_);
  c.object_ = std::move(o);
  world_->addCollisionObject(c.object_.get());
  if (carrier) carrier->triggers_.push_back(&c);
  AddLoose(c);
}

void PhysicsWorld::RemoveStandalone(Collider& c) {
  // Without an object the collider is a part of a body or has been taken down already.
  if (!c.object_) return;
  if (c.proxy_.body) std::erase(c.proxy_.body->triggers_, &c);
  // Bodies resting on a solid have to be woken while its shape and place can still be read.
  if (!c.isTrigger_) WakeAround(c.object_.get());
  if (c.treeSlot_ >= 0) statics_->Remove(c);
  RemoveLoose(c);
  world_->removeCollisionObject(c.object_.get());
  c.object_.reset();
  c.proxy_.body = nullptr;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  if (c.world_ != this) return;
  Unhome(c);
  c.shape_.reset();
  // Kept for the tracker, which needs the slot to find the pairs after the collider itself has
  // been reset to -1.
  const int slot = c.slot_;
  colliders_[static_cast<size_t>(slot)] = nullptr;
  freeSlots_.push_back(slot);
  c.slot_ = -1;
  c.world_ = nullptr;
  --colliderCount_;
  // Exits last: a callback may switch this collider straight back on.
  contacts_->Remove(c, slot);
}

// The collider keeps its slot and the tracker isn't told, so a rebuild by itself sends no exits.
void PhysicsWorld::RefreshCollider(Collider& c) {
  if (c.world_ != this) return;
  Unhome(c);
  Home(c);
}

// --- Bodies -----------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody& b) {
  if (b.world_) return;
  // Written as a negated comparison so that a NaN mass is caught too.
  if (!(b.mass_ > 0)) {
    log::Warning("Rigidbody on {}: mass {} must be above 0; using 1", b.gameObject().path(),
                 b.mass_);
    b.mass_ = 1;
  }
  b.world_ = this;
  b.slot_ = static_cast<int>(bodies_.size());
  bodies_.push_back(&b);
  // Bullet needs a shape even for a body without solid colliders. This small sphere fills in, and
  // RebuildBody marks such a body inert so that it meets nothing.
  b.placeholder_ = std::make_unique<btSphereShape>(0.05f);
  const Transform& t = b.transform();
  // The motion state is null, so poses cross over only through SyncBody, RebuildBody and
  // WriteBack.
  btRigidBody::btRigidBodyConstructionInfo info(b.mass_, nullptr, b.placeholder_.get());
  info.m_startWorldTransform = ToBt(t.position(), t.rotation());
  b.body_ = std::make_unique<btRigidBody>(info);
  b.proxy_ = PhysicsProxy{};
  b.proxy_.body = &b;
  b.body_->setUserPointer(&b.proxy_);
  b.body_->setFlags(b.body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  // RemoveBody saves the velocities, so a dynamic body that leaves and comes back goes on with the
  // motion it had.
  b.body_->setLinearVelocity(ToBt(b.velocity_));
  b.body_->setAngularVelocity(ToBt(b.angularVelocity_));
  b.seenChange_ = t.changeCount();
  // Colliders already in the world below this object now move with it.
  for (Collider* c : b.gameObject().GetComponentsInChildren<Collider>()) {
    // Colliders below a nearer body belong to that one and are left alone.
    if (c->world_ != this || FindBody(*c) != &b) continue;
    if (c->body_ == &b || (c->proxy_.body == &b && c->object_)) continue;
    Unhome(*c);
    Home(*c);
  }
  // Needed even when the loop attached nothing: this call puts the body into the world.
  RebuildBody(b);
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
  if (b.world_ != this) return;
  if (b.inWorld_) world_->removeRigidBody(b.body_.get());
  b.inWorld_ = false;
  b.velocity_ = FromBt(b.body_->getLinearVelocity());
  b.angularVelocity_ = FromBt(b.body_->getAngularVelocity());
  b.world_ = nullptr;  // FindBody no longer sees it
  // A copy, because RemoveStandalone erases from `triggers_` and Home may add the colliders to
  // another body while this loop runs.
  std::vector<Collider*> moving = b.colliders_;
  moving.insert(moving.end(), b.triggers_.begin(), b.triggers_.end());
  b.colliders_.clear();
  for (Collider* c : moving) {
    if (c->body_ == &b) {
      c->body_ = nullptr;
      c->childIndex_ = -1;
    } else {
      RemoveStandalone(*c);
    }
    // The collider joins the next body up the parent chain if there is one, or stands alone as a
    // static collider or trigger.
    Home(*c);
  }
  b.triggers_.clear();
  // The last body takes the freed slot and is told its new number. If `b` is itself the last, it
  // writes over itself and is popped.
  bodies_[static_cast<size_t>(b.slot_)] = bodies_.back();
  bodies_[static_cast<size_t>(b.slot_)]->slot_ = b.slot_;
  bodies_.pop_back();
  b.slot_ = -1;
  // The Bullet body goes before the shapes it points to.
  b.body_.reset();
  b.compound_.reset();
  b.placeholder_.reset();
}

void PhysicsWorld::RebuildBody(Rigidbody& b) {
  if (b.world_ != this) return;
  btRigidBody* body = b.body_.get();
  // Shape, mass and flags are changed with the body outside the world; adding it again makes its
  // bounds and pairs afresh from the new values.
  if (b.inWorld_) world_->removeRigidBody(body);
  b.inWorld_ = false;
  const Transform& t = b.transform();
  const btTransform pose = ToBt(t.position(), t.rotation());
  const btTransform inv = pose.inverse();
  body->setWorldTransform(pose);
  body->setInterpolationWorldTransform(pose);

  btCollisionShape* shape = b.placeholder_.get();
  b.proxy_.inert = b.colliders_.empty();
  b.proxy_.hears = (b.gameObject().attachedCallbacks() & kCbTrigger) != 0;
  // The parts share the body's one proxy, so a listener on a single part makes the whole body
  // hear.
  for (const Collider* c : b.colliders_) b.proxy_.hears |= HearsTriggers(*c, nullptr);
  b.compound_.reset();
  // A lone collider that sits exactly on the body's pose lends its shape directly, without a
  // compound around it. SyncCollider relies on this: without a compound, the part's local pose
  // must be the identity.
  if (b.colliders_.size() == 1) {
    Collider& c = *b.colliders_[0];
    c.childIndex_ = 0;
    const btTransform local = inv * ToBt(c.posed_.position, c.posed_.rotation);
    if (NearlySame(local, btTransform::getIdentity())) shape = c.shape_.get();
  }
  if (!b.colliders_.empty() && shape == b.placeholder_.get()) {
    // Only compounds with more than 8 parts get Bullet's internal tree; fewer are tested one by
    // one.
    b.compound_ = std::make_unique<btCompoundShape>(b.colliders_.size() > 8);
    for (size_t i = 0; i < b.colliders_.size(); ++i) {
      Collider& c = *b.colliders_[i];
      c.childIndex_ = static_cast<int>(i);
      // The compound keeps a bare pointer to the shape, which the collider goes on owning.
      b.compound_->addChildShape(inv * ToBt(c.posed_.position, c.posed_.rotation), c.shape_.get());
    }
    shape = b.compound_.get();
  }
  body->setCollisionShape(shape);

  int flags = body->getCollisionFlags() &
              ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  btVector3 inertia(0, 0, 0);
  if (b.isKinematic_) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    // Zero mass tells the solver that nothing can push this body.
    body->setMassProps(0, inertia);
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    shape->calculateLocalInertia(b.mass_, inertia);
    body->setMassProps(b.mass_, inertia);
    // A body that was kinematic until now would never sleep in this state. It has to be forced, as
    // Bullet's ordinary setter refuses to leave DISABLE_DEACTIVATION.
    if (body->getActivationState() == DISABLE_DEACTIVATION) body->forceActivationState(ACTIVE_TAG);
    body->activate(true);
  }
  // Set after the mass, because setMassProps marks a body of mass 0 as static and a kinematic body
  // must not carry that flag.
  body->setCollisionFlags(flags);
  body->updateInertiaTensor();
  b.proxy_.dynamic = !b.isKinematic_;
  b.proxy_.mover = true;
  b.proxy_.layer = b.gameObject().layer();
  b.proxy_.movedStep = nextStep_;
  b.ApplyDamping();
  world_->addRigidBody(body);
  b.ApplyMassAndGravity();  // after adding: the world would set its own gravity otherwise
  b.inWorld_ = true;
}

// --- Stepping ---------------------------------------------------------------------------

void PhysicsWorld::SyncBody(Rigidbody& b) {
  Transform& t = b.transform();
  // A move asked for since the last step goes through the transform, with the current value
  // filling in the half that wasn't given. The change count then rises and the code below carries
  // it on to Bullet.
  if (b.hasPendingPosition_ || b.hasPendingRotation_) {
    const Vec3 p = b.hasPendingPosition_ ? b.pendingPosition_ : t.position();
    const Quat q = b.hasPendingRotation_ ? b.pendingRotation_ : t.rotation();
    b.hasPendingPosition_ = b.hasPendingRotation_ = false;
    t.SetPositionAndRotation(p, q);
  }
  if (b.gameObject().layer() != b.proxy_.layer ||
      (!b.proxy_.hears && (b.gameObject().attachedCallbacks() & kCbTrigger))) {
    // Relayered, or a component that hears triggers arrived: the filter must see it again.
    b.proxy_.layer = b.gameObject().layer();
    b.proxy_.hears = true;
    ReinsertObject(b.body_.get(), &b);
  }
  // WriteBack records the count after its own write, so a simulated pose doesn't come back here as
  // a teleport.
  if (t.changeCount() == b.seenChange_) return;
  b.seenChange_ = t.changeCount();
  const btTransform pose = ToBt(t.position(), t.rotation());
  btRigidBody* body = b.body_.get();
  body->setWorldTransform(pose);
  // A kinematic body keeps its previous interpolation transform: Bullet derives its velocity from
  // the difference, so that it can push what it touches.
  if (!b.isKinematic_) {
    // Placed by code: a teleport, not a motion the solver should see.
    body->setInterpolationWorldTransform(pose);
    body->activate(true);
  }
  // The world doesn't refresh the bounds of still objects, so this must be done by hand.
  world_->updateSingleAabb(body);
  b.proxy_.movedStep = nextStep_;
}

void PhysicsWorld::SyncCollider(Collider& c) {
  // A part's facts for the filter are kept in its body's proxy, a standalone collider's in its
  // own.
  if (PhysicsProxy& owner = c.body_ ? c.body_->proxy_ : c.proxy_;
      !owner.hears && HearsTriggers(c, c.body_ ? nullptr : c.proxy_.body)) {
    // A component that hears triggers arrived: the pairs it was left out of are made now.
    owner.hears = true;
    ReinsertObject(c.body_ ? nullptr : c.object_.get(), c.body_);
  }
  const Transform& t = c.transform();
  if (t.changeCount() == c.seenChange_ && c.gameObject().layer() == c.seenLayer_) return;
  Rigidbody* owner = c.body_ ? c.body_ : c.proxy_.body;
  // `owner` is the body the Bullet side was built for; if the search now finds another, or none,
  // patching the pose wouldn't be enough.
  if (FindBody(c) != owner || glm::abs(t.lossyScale()) != c.scale_) {
    // Re-parented onto or off a body, or resized by scale: build it again.
    RefreshCollider(c);
    return;
  }
  // Has to be read before PoseCollider, which overwrites the remembered layer.
  const bool relayered = c.gameObject().layer() != c.seenLayer_;
  PoseCollider(c);
  if (Rigidbody* body = c.body_) {
    // A part moved on its body (its own transform, not the body's motion).
    const btTransform pose = ToBt(body->transform().position(), body->transform().rotation());
    const btTransform local = pose.inverse() * ToBt(c.posed_.position, c.posed_.rotation);
    // When the body carries its parts along, both world poses change but the local one doesn't,
    // and no rebuild follows. If body and part both move by 5, the offset between them is as
    // before.
    if (body->compound_) {
      if (!NearlySame(body->compound_->getChildTransform(c.childIndex_), local)) RebuildBody(*body);
    } else if (!NearlySame(local, btTransform::getIdentity())) {
      RebuildBody(*body);
    }
    return;
  }
  // Only standalone colliders get here: a part of a body is filtered by the body's layer.
  if (relayered) {
    c.proxy_.layer = c.seenLayer_;
    ReinsertObject(c.object_.get(), nullptr);
  }
  PlaceStandalone(c);
}

void PhysicsWorld::ForgetContacts(btCollisionObject* o) {
  // An object outside the world has no broadphase handle and thus no contacts. The pairs stay, and
  // the near callback gives them new algorithms.
  if (btBroadphaseProxy* proxy = o->getBroadphaseHandle())
    world_->getPairCache()->cleanProxyFromPairs(proxy, world_->getDispatcher());
}

void PhysicsWorld::SyncTransforms() {
  if (refilter_) RefilterAll();
  // Bodies go first: applying a pending move also moves the objects below them, and the parts'
  // local poses are measured against the body's transform.
  for (Rigidbody* b : bodies_) SyncBody(*b);
  for (size_t i = 0; i < colliders_.size(); ++i) {
    if (Collider* c = colliders_[i]) SyncCollider(*c);
  }
}

void PhysicsWorld::WriteBack(Rigidbody& b) {
  btRigidBody* body = b.body_.get();
  Transform& t = b.transform();
  const btTransform& pose = body->getWorldTransform();
  t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
  // Recorded after the write, so that SyncBody sees no change to answer.
  b.seenChange_ = t.changeCount();
  b.velocity_ = FromBt(body->getLinearVelocity());
  b.angularVelocity_ = FromBt(body->getAngularVelocity());
  // Renews the snapshots the queries use, and keeps SyncCollider from treating the body's motion
  // as a change to the part.
  for (Collider* c : b.colliders_) PoseCollider(*c);
  for (Collider* c : b.triggers_) {
    PoseCollider(*c);
    PlaceStandalone(*c);
  }
}

void PhysicsWorld::ReinsertObject(btCollisionObject* o, Rigidbody* body) {
  // The pair cache asks the filter only for new pairs: go out and back in to be asked again.
  if (body) {
    // `body` takes precedence when both arguments are given.
    if (!body->inWorld_) return;
    world_->removeRigidBody(body->body_.get());
    world_->addRigidBody(body->body_.get());
    body->ApplyMassAndGravity();
    if (!body->isKinematic_) body->body_->activate(true);
  } else if (o) {
    WakeAround(o);
    world_->removeCollisionObject(o);
    world_->addCollisionObject(o);
  }
}

void PhysicsWorld::RefilterAll() {
  refilter_ = false;
  for (Rigidbody* b : bodies_) ReinsertObject(nullptr, b);
  for (Collider* c : colliders_) {
    if (c && c->object_) ReinsertObject(c->object_.get(), nullptr);
  }
}

void PhysicsWorld::OnPhysicsStep(float dt) {
  // Must match the stamp that SyncTransforms gives to moved objects, and so is set before it.
  dispatcher_->step = nextStep_;
  SyncTransforms();
  // The velocities before the solver changes them.
  for (Rigidbody* b : bodies_) b->preStepVelocity_ = FromBt(b->body_->getLinearVelocity());
  // With 0 substeps Bullet takes exactly one step of length dt, without saving up leftover time or
  // interpolating.
  world_->stepSimulation(dt, 0, dt);
  for (Rigidbody* b : bodies_) {
    // Sleeping bodies haven't moved and kinematic ones follow their transforms, so neither is
    // written back.
    if (!b->isKinematic_ && b->body_->isActive()) WriteBack(*b);
  }
  // Raised before the callbacks run, so what they move is stamped for the coming step rather than
  // the one just finished.
  ++nextStep_;
  contacts_->Update();
}

// --- Queries ----------------------------------------------------------------------------

namespace {

constexpr float kFarAway = 1e6f;  // stands in for an endless ray

bool Passes(const Collider& c, uint32_t mask, QueryTriggers triggers) {
  if (c.isTrigger() && triggers == QueryTriggers::Ignore) return false;
  // A mask of 5 (binary 101) lets layers 0 and 2 through.
  return (mask >> c.gameObject().layer()) & 1u;
}

// `dir` must be a unit vector, or `t` would not be a distance in world units.
void FillHit(RaycastHit& hit, Collider& c, const Vec3& origin, const Vec3& dir, float t,
             const Vec3& n) {
  hit.point = origin + dir * t;
  hit.normal = n;
  hit.distance = t;
  hit.collider = &c;
  hit.rigidbody = c.attachedRigidbody();
  hit.gameObject = &c.gameObject();
  hit.transform = &c.transform();
}

}  // namespace

void PhysicsWorld::AddLoose(Collider& c) {
  if (c.looseSlot_ >= 0) return;
  c.looseSlot_ = static_cast<int>(loose_.size());
  loose_.push_back(&c);
  // RemoveLoose takes the count back by the same flag, so `mover` must not change while the
  // collider is in the list.
  if (!c.proxy_.mover) ++looseStill_;
}

void PhysicsWorld::RemoveLoose(Collider& c) {
  if (c.looseSlot_ < 0) return;
  Collider* last = loose_.back();
  loose_[static_cast<size_t>(c.looseSlot_)] = last;
  last->looseSlot_ = c.looseSlot_;
  loose_.pop_back();
  // Cleared after the swap, because `last` may be this very collider.
  c.looseSlot_ = -1;
  if (!c.proxy_.mover) --looseStill_;
}

// Still colliders that were added or moved wait in the loose list; once there are many
// (a level loading), they go into a freshly built tree.
void PhysicsWorld::PrepareQueries() {
  // The tree is kept while at most 32 still colliders wait outside it and not too many have left
  // it. When size() is 100, 25 + 32 = 57 removals are put up with and the 58th brings a rebuild.
  if (looseStill_ <= 32 && statics_->removed() <= statics_->size() / 4 + 32) return;
  std::vector<Collider*> still;
  for (Collider* c : colliders_) {
    if (c && c->object_ && !c->proxy_.mover) still.push_back(c);
  }
  for (Collider* c : still) {
    if (c->looseSlot_ >= 0) RemoveLoose(*c);
  }
  statics_->Build(still);
}

// `visit` returns the new reach, so a caller that wants the nearest hit shrinks the ray as it goes
// and later candidates beyond it are skipped. `wanted` is applied only to the loose colliders;
// `visit` has to check the others itself.
template <typename Wanted, typename Fn>
void PhysicsWorld::WalkRay(const Vec3& o, const Vec3& d, float reach, Wanted&& wanted, Fn&& visit) {
  PrepareQueries();
  Vec3 inv;
  // A direction component near zero gets a huge finite inverse instead of infinity, because
  // infinity times a zero offset would be NaN and upset the comparisons.
  for (int i = 0; i < 3; ++i) {
    inv[i] = std::abs(d[i]) > 1e-20f ? 1.0f / d[i] : (d[i] < 0 ? -1e30f : 1e30f);
  }
  statics_->WalkRay(o, inv, reach, [&](Collider& c) { return reach = visit(c); });
  // A crowd's moving colliders are walked one by one: those the query ignores are passed
  // over before their bounds are worked out.
  for (size_t i = 0; i < loose_.size(); ++i) {
    Collider& c = *loose_[i];
    if (!wanted(c)) continue;
    const Bounds b = c.posed_.WorldBounds();
    if (StaticTree::Enter(o, inv, b.min(), b.max(), reach) >= 0) reach = visit(c);
  }
  for (Rigidbody* body : bodies_) {
    if (!body->inWorld_ || body->colliders_.empty()) continue;
    // One test of the body's bounds can rule out all its parts. Without a broadphase handle the
    // parts are visited untested.
    const btBroadphaseProxy* bp = body->body_->getBroadphaseHandle();
    if (bp && StaticTree::Enter(o, inv, FromBt(bp->m_aabbMin), FromBt(bp->m_aabbMax), reach) < 0)
      continue;
    for (Collider* c : body->colliders_) reach = visit(*c);
  }
}

// Offers colliders by their bounds, or by those of their whole body, so `visit` must do the exact
// test and the filtering.
template <typename Fn>
void PhysicsWorld::WalkBox(const Vec3& lo, const Vec3& hi, Fn&& visit) {
  PrepareQueries();
  statics_->WalkBox(lo, hi, visit);
  for (size_t i = 0; i < loose_.size(); ++i) {
    Collider& c = *loose_[i];
    const Bounds b = c.posed_.WorldBounds();
    if (BoxesMeet(b.min(), b.max(), lo, hi)) visit(c);
  }
  for (Rigidbody* body : bodies_) {
    if (!body->inWorld_ || body->colliders_.empty()) continue;
    const btBroadphaseProxy* bp = body->body_->getBroadphaseHandle();
    if (bp && !BoxesMeet(FromBt(bp->m_aabbMin), FromBt(bp->m_aabbMax), lo, hi)) continue;
    for (Collider* c : body->colliders_) visit(*c);
  }
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                           float maxDistance, uint32_t layerMask, QueryTriggers triggers) {
  const float len = glm::length(direction);
  // The negated comparisons turn away NaN along with zero and negative values.
  if (!(len > 1e-12f) || !(maxDistance > 0)) return false;
  // Distances are in world units whatever the length given: direction (0,0,2) with a maximum of 5
  // reaches 5 units, not 10.
  const Vec3 dir = direction / len;
  float best = std::min(maxDistance, kFarAway);
  Collider* bestCollider = nullptr;
  Vec3 bestNormal(0);
  auto wanted = [&](const Collider& c) { return Passes(c, layerMask, triggers); };
  WalkRay(origin, dir, best, wanted, [&](Collider& c) {
    float t;
    Vec3 n;
    // The second condition accepts a first hit lying exactly at the maximum distance. Between
    // equal distances later on, the collider found first stays.
    if (Passes(c, layerMask, triggers) && ShapeQuery::Ray(c, origin, dir, best, t, n) &&
        (t < best || !bestCollider)) {
      best = t;
      bestNormal = n;
      bestCollider = &c;
    }
    return best;
  });
  // `hit` is left untouched when nothing was struck.
  if (!bestCollider) return false;
  FillHit(hit, *bestCollider, origin, dir, best, bestNormal);
  return true;
}

int PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction,
                             std::vector<RaycastHit>& out, float maxDistance, uint32_t layerMask,
                             QueryTriggers triggers) {
  out.clear();
  const float len = glm::length(direction);
  if (!(len > 1e-12f) || !(maxDistance > 0)) return 0;
  const Vec3 dir = direction / len;
  const float range = std::min(maxDistance, kFarAway);
  auto wanted = [&](const Collider& c) { return Passes(c, layerMask, triggers); };
  WalkRay(origin, dir, range, wanted, [&](Collider& c) {
    float t;
    Vec3 n;
    if (Passes(c, layerMask, triggers) && ShapeQuery::Ray(c, origin, dir, range, t, n)) {
      out.emplace_back();
      FillHit(out.back(), c, origin, dir, t, n);
    }
    // The reach stays as it was, so colliders behind others are found too; each gives one hit.
    return range;
  });
  // Hits at equal distances come in no fixed order.
  std::sort(out.begin(), out.end(),
            [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return static_cast<int>(out.size());
}

int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out,
                                uint32_t layerMask, QueryTriggers triggers) {
  out.clear();
  // A radius of 0 is allowed and tests a point; negative and NaN radii find nothing, with `out`
  // already cleared.
  if (!(radius >= 0)) return 0;
  WalkBox(center - Vec3(radius), center + Vec3(radius), [&](Collider& c) {
    if (Passes(c, layerMask, triggers) && ShapeQuery::Sphere(c, center, radius)) out.push_back(&c);
  });
  return static_cast<int>(out.size());
}

bool PhysicsWorld::CheckSphere(const Vec3& center, float radius, uint32_t layerMask,
                               QueryTriggers triggers) {
  if (!(radius >= 0)) return false;
  bool found = false;
  WalkBox(center - Vec3(radius), center + Vec3(radius), [&](Collider& c) {
    // The walk can't be stopped midway, so once something is found the remaining candidates skip
    // the exact test.
    if (!found && Passes(c, layerMask, triggers) && ShapeQuery::Sphere(c, center, radius))
      found = true;
  });
  return found;
}

// Hands over whole collision objects: a body comes once, however many parts it has. Nothing is
// filtered by layer or trigger, and a controller inside the box gets its own object too, so
// `visit` must sort these out.
void PhysicsWorld::SweepCandidates(const Vec3& lo, const Vec3& hi,
                                   void (*visit)(void*, btCollisionObject*), void* context) {
  PrepareQueries();
  statics_->WalkBox(lo, hi, [&](Collider& c) { visit(context, c.object_.get()); });
  for (size_t i = 0; i < loose_.size(); ++i) {
    Collider& c = *loose_[i];
    const Bounds b = c.posed_.WorldBounds();
    if (BoxesMeet(b.min(), b.max(), lo, hi)) visit(context, c.object_.get());
  }
  for (Rigidbody* body : bodies_) {
    if (!body->inWorld_ || body->colliders_.empty()) continue;
    const btBroadphaseProxy* bp = body->body_->getBroadphaseHandle();
    if (bp && BoxesMeet(FromBt(bp->m_aabbMin), FromBt(bp->m_aabbMax), lo, hi))
      visit(context, body->body_.get());
  }
}

}  // namespace hush
