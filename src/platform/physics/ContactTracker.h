#pragma once
// Turns the touching pairs of each physics step into trigger and collision enter, stay and
// exit calls. Events are collected first and delivered after, so callbacks may switch
// objects off, destroy them or move them; a collider leaving the world gets its exits at
// once. Physics sources only.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/physics/Collision.h"

class btCollisionObject;

namespace hush {

class Collider;
class Component;
class PhysicsWorld;

class ContactTracker {
 public:
  explicit ContactTracker(PhysicsWorld& world) : world_(world) {}

  /// Reads the pairs touching after a step and delivers the calls.
  void Update();
  /// `c`, which held `slot`, leaves the world: exits for every pair it was in, delivered now.
  void Remove(Collider& c, int slot);
  /// Same without calls (the collider is being torn down).
  void Forget(Collider& c);
  /// Pairs touching after the last step.
  int pairCount() const { return static_cast<int>(pairs_.size()); }

 private:
  struct Pair {
    uint64_t key = 0;       // lower slot, higher slot, trigger bit
    Collider* a = nullptr;  // the collider with the lower slot
    Collider* b = nullptr;
    uint32_t firstContact = 0;
    uint32_t contactCount = 0;
    Vec3 relative{0, 0, 0};  // b's body velocity minus a's
    bool trigger = false;
    bool enteredA = false;  // a's side got its enter, so it is owed an exit
    bool enteredB = false;
    bool dead = false;  // ended by a removal
  };
  enum class Phase : uint8_t { Enter, Stay, Exit };

  void Gather();
  void Send(Collider& self, Collider& other, const Pair& p, Phase phase, bool selfIsA);
  void Drop(Pair& p, bool deliver);
  void DeliverEntersAndStays();
  template <typename Fn>
  void ForPairsOf(const Collider& c, int slot, Fn&& fn);

  PhysicsWorld& world_;
  std::vector<Pair> pairs_;  // sorted by key
  std::vector<Pair> fresh_;  // this step's pairs while gathering
  std::vector<Pair> merged_;
  std::vector<uint64_t> keys_;      // this step's pair keys in manifold order
  std::vector<uint64_t> lastKeys_;  // the same last time the order below was worked out
  std::vector<uint32_t> order_;     // manifold indices by key
  std::vector<std::pair<uint64_t, uint32_t>> sorting_;  // key and manifold index, to sort
  std::vector<Pair> ended_;
  std::vector<ContactPoint> rawContacts_;
  std::vector<ContactPoint> contacts_;      // by pair, after sorting
  std::vector<ContactPoint> sideContacts_;  // one side's view during a call
  std::vector<std::pair<const btCollisionObject*, const btCollisionObject*>> touchingTriggers_;
  std::vector<uint32_t> byHigher_;  // indices of pairs_ by their higher slot
  bool byHigherReady_ = false;
  bool delivering_ = false;
  uint64_t seenChanges_ = ~uint64_t{0};
  bool anyDead_ = false;  // a pair was ended by a removal since the pairs were last gathered
};

}  // namespace hush
