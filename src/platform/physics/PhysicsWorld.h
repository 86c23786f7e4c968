#pragma once
// The physics facility (engine.System<PhysicsWorld>()): a Bullet world holding every enabled
// collider and body. Each physics step it takes moved transforms, simulates, writes bodies
// back to their transforms and delivers trigger and collision enter/stay/exit.
//
// Queries see the world as of the last step, plus colliders switched on since; call
// SyncTransforms() first to see transforms moved by code since the last step.

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/Math.h"
#include "platform/physics/RaycastHit.h"
#include "platform/scene/EngineSystem.h"

class btBroadphaseInterface;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btCollisionObject;
class btConstraintSolver;
class btDiscreteDynamicsWorld;
struct btOverlapFilterCallback;

namespace hush {

class Collider;
class ContactTracker;
class StaticTree;
class Rigidbody;

/// Every layer except 2 ("Ignore Raycast"): what rays and overlaps see by default.
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);
/// All 32 layers.
inline constexpr uint32_t kAllLayers = ~0u;

/// Whether a query reports trigger colliders.
enum class QueryTriggers : uint8_t { Ignore, Collide };

class PhysicsWorld : public EngineSystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  int order() const override { return 100; }
  void OnPhysicsStep(float dt) override;
  void Summarize(nlohmann::json& summary) const override;

  /// Units/s² applied to bodies that use gravity; (0, -9.81, 0) at start.
  const Vec3& gravity() const { return gravity_; }
  void SetGravity(const Vec3& g);

  /// Closest collider along a ray from `origin` along `direction` (any length, not zero) up
  /// to `maxDistance`. A collider the ray starts inside is not hit.
  bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
               float maxDistance = std::numeric_limits<float>::infinity(),
               uint32_t layerMask = kDefaultRaycastLayers,
               QueryTriggers triggers = QueryTriggers::Ignore);
  /// Every collider along the ray, nearest first, into `out` (cleared); returns the count.
  int RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& out,
                 float maxDistance = std::numeric_limits<float>::infinity(),
                 uint32_t layerMask = kDefaultRaycastLayers,
                 QueryTriggers triggers = QueryTriggers::Ignore);
  /// Colliders touching or inside a sphere into `out` (cleared); returns the count.
  int OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out,
                    uint32_t layerMask = kDefaultRaycastLayers,
                    QueryTriggers triggers = QueryTriggers::Ignore);
  /// True when any collider touches the sphere.
  bool CheckSphere(const Vec3& center, float radius, uint32_t layerMask = kDefaultRaycastLayers,
                   QueryTriggers triggers = QueryTriggers::Ignore);

  /// Lets colliders on layers a and b (0..31) pass through each other, or not.
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const;
  /// True when layers a and b meet.
  bool LayersCollide(int a, int b) const { return (collides_[a & 31] >> (b & 31)) & 1u; }
  /// Bit mask of the named layers of content/project.json (unknown names are skipped).
  uint32_t LayerMask(std::initializer_list<std::string_view> names) const;

  /// Takes transforms moved by code into the world now instead of at the next step.
  void SyncTransforms();

  /// Enabled colliders in the world.
  int colliderCount() const { return colliderCount_; }
  /// Bodies in the world.
  int bodyCount() const { return static_cast<int>(bodies_.size()); }
  /// Touching pairs after the last step (triggers and collisions).
  int contactCount() const;
  /// Physics steps run so far.
  uint32_t stepCount() const { return nextStep_ - 1; }

  // --- Internal: used by the physics components ---
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  /// Rebuilds a registered collider's Bullet side (shape, trigger flag or owner changed).
  void RefreshCollider(Collider& c);
  void AddBody(Rigidbody& b);
  void RemoveBody(Rigidbody& b);
  /// Rebuilds a body's compound and mass after its colliders or settings changed.
  void RebuildBody(Rigidbody& b);
  btDiscreteDynamicsWorld& bullet() { return *world_; }
  /// Every Bullet object whose broad-phase box meets [lo, hi].
  void SweepCandidates(const Vec3& lo, const Vec3& hi,
                       void (*visit)(void* context, btCollisionObject* o), void* context);
  /// Collider behind a Bullet object and compound child index (-1: none).
  static Collider* ColliderOf(const btCollisionObject* o, int childIndex);

 private:
  friend class ContactTracker;
  friend class CharacterController;
  struct FilterCallback;
  class Dispatcher;
  class TriggerOverlapAlgorithm;
  class PairCache;

  btCollisionDispatcher& dispatcher();
  /// The convex pairs with a trigger among them that overlap (they keep no manifold).
  void TouchingTriggerPairs(
      std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>>& out) const;
  /// Grows whenever the set of touching pairs may have changed (see the dispatcher).
  uint64_t contactChanges() const;
  void InsertStandalone(Collider& c, Rigidbody* carrier);
  void RemoveStandalone(Collider& c);
  void Home(Collider& c);
  void Unhome(Collider& c);
  Rigidbody* FindBody(const Collider& c) const;
  void PoseCollider(Collider& c);
  void PlaceStandalone(Collider& c);
  void SyncCollider(Collider& c);
  void SyncBody(Rigidbody& b);
  void WriteBack(Rigidbody& b);
  void RefilterAll();
  void WakeAround(btCollisionObject* o);
  void ForgetContacts(btCollisionObject* o);
  void AddLoose(Collider& c);
  void RemoveLoose(Collider& c);
  void PrepareQueries();
  // Loose colliders failing `wanted` are skipped unseen.
  template <typename Wanted, typename Fn>
  void WalkRay(const Vec3& origin, const Vec3& dir, float maxDistance, Wanted&& wanted, Fn&& visit);
  template <typename Fn>
  void WalkBox(const Vec3& lo, const Vec3& hi, Fn&& visit);
  void ReinsertObject(btCollisionObject* o, Rigidbody* body);

  // Declared in teardown order: the world goes before what it points into.
  std::unique_ptr<btCollisionConfiguration> config_;
  std::unique_ptr<Dispatcher> dispatcher_;
  std::unique_ptr<PairCache> pairs_;  // outlives the broad phase, which does not own it
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btConstraintSolver> solver_;
  std::unique_ptr<FilterCallback> filter_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<ContactTracker> contacts_;
  std::unique_ptr<StaticTree> statics_;  // still colliders, for the queries
  std::vector<Collider*> loose_;         // standalone colliders outside that tree
  int looseStill_ = 0;                   // still colliders among them (moved or new)

  std::vector<Collider*> colliders_;  // by slot; null in free slots
  std::vector<int> freeSlots_;
  int colliderCount_ = 0;
  std::vector<Rigidbody*> bodies_;
  uint32_t collides_[32];
  Vec3 gravity_{0, -9.81f, 0};
  uint32_t nextStep_ = 1;  // number of the step to run next
  bool refilter_ = false;
};

}  // namespace hush
