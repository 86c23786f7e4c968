#include "platform/physics/ContactTracker.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <limits>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/TypeInfo.h"
#include "platform/scene/GameObject.h"

namespace hush {

namespace {

// Solid surfaces this close count as touching (Bullet keeps contacts a little apart).
constexpr float kTouchSlop = 0.01f;

uint64_t KeyOf(int lo, int hi, bool trigger) {
  return (static_cast<uint64_t>(lo) << 33) | (static_cast<uint64_t>(hi) << 1) | (trigger ? 1u : 0u);
}

// Components that hear about `self`'s contacts: those of its object, and of its body's
// object when the body sits higher up. Inactive objects hear nothing.
template <typename Fn>
void VisitReceivers(Collider& self, uint32_t bit, Fn&& fn) {
  GameObject& own = self.gameObject();
  Rigidbody* rb = self.attachedRigidbody();
  // Most sides have no receiver at all; their objects say so without a walk.
  if (!(own.attachedCallbacks() & bit) && !(rb && (rb->gameObject().attachedCallbacks() & bit)))
    return;
  auto visit = [&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    for (size_t i = 0; i < o.componentCount(); ++i) {
      Component* c = o.component(i);
      if (c->type().callbacks & bit) fn(*c);
    }
  };
  visit(own);
  if (rb && &rb->gameObject() != &own) visit(rb->gameObject());
}

bool HasReceivers(Collider& self, uint32_t bit) {
  bool any = false;
  VisitReceivers(self, bit, [&](Component&) { any = true; });
  return any;
}

}  // namespace

void ContactTracker::Gather() {
  auto velocityOf = [](const Collider& c) {
    if (const Rigidbody* rb = c.attachedRigidbody()) return rb->preStepVelocity_;
    if (const auto* cc = dynamic_cast<const CharacterController*>(&c)) return cc->velocity();
    return Vec3(0);
  };
  fresh_.clear();
  rawContacts_.clear();
  btCollisionDispatcher& d = world_.dispatcher();
  const int n = d.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const btManifoldPoint& first = m->getContactPoint(0);
    Collider* c0 = PhysicsWorld::ColliderOf(m->getBody0(), first.m_index0);
    Collider* c1 = PhysicsWorld::ColliderOf(m->getBody1(), first.m_index1);
    if (!c0 || !c1 || c0 == c1 || c0->slot_ < 0 || c1->slot_ < 0) continue;
    const bool trigger = c0->isTrigger_ || c1->isTrigger_;
    float closest = std::numeric_limits<float>::max();
    for (int k = 0; k < points; ++k)
      closest = std::min(closest, static_cast<float>(m->getContactPoint(k).getDistance()));
    if (closest > (trigger ? 0.0f : kTouchSlop)) continue;

    const bool swap = c0->slot_ > c1->slot_;
    Pair p;
    p.a = swap ? c1 : c0;
    p.b = swap ? c0 : c1;
    p.trigger = trigger;
    p.key = KeyOf(p.a->slot_, p.b->slot_, trigger);
    if (!trigger) {
      p.firstContact = static_cast<uint32_t>(rawContacts_.size());
      p.contactCount = static_cast<uint32_t>(points);
      for (int k = 0; k < points; ++k) {
        const btManifoldPoint& pt = m->getContactPoint(k);
        // Bullet's normal points from body 1 towards body 0; store it towards `a`.
        const Vec3 normal = FromBt(pt.m_normalWorldOnB) * (swap ? -1.0f : 1.0f);
        rawContacts_.push_back(
            {(FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f, normal,
             static_cast<float>(pt.getDistance())});
      }
      p.relative = velocityOf(*p.b) - velocityOf(*p.a);
    }
    fresh_.push_back(p);
  }
  // Convex trigger pairs keep no manifold: their overlaps are read from the flags.
  touchingTriggers_.clear();
  world_.TouchingTriggerPairs(touchingTriggers_);
  for (const auto& [o0, o1] : touchingTriggers_) {
    Collider* c0 = PhysicsWorld::ColliderOf(o0, 0);
    Collider* c1 = PhysicsWorld::ColliderOf(o1, 0);
    if (!c0 || !c1 || c0 == c1 || c0->slot_ < 0 || c1->slot_ < 0) continue;
    const bool swap = c0->slot_ > c1->slot_;
    Pair p;
    p.a = swap ? c1 : c0;
    p.b = swap ? c0 : c1;
    p.trigger = true;
    p.key = KeyOf(p.a->slot_, p.b->slot_, true);
    fresh_.push_back(p);
  }
  // Bullet keeps its manifolds in the same order while the touching set holds still, so the
  // order by key found last step is reused until a manifold comes or goes.
  keys_.clear();
  for (const Pair& p : fresh_) keys_.push_back(p.key);
  if (keys_ != lastKeys_) {
    lastKeys_ = keys_;
    // Manifold index breaks ties, so a pair's contacts keep one order. Keys are sorted with
    // their indices beside them: thousands of crowded pairs change every step, and reaching
    // into keys_ from each comparison was most of the sort.
    sorting_.resize(keys_.size());
    for (size_t k = 0; k < keys_.size(); ++k) sorting_[k] = {keys_[k], static_cast<uint32_t>(k)};
    std::sort(sorting_.begin(), sorting_.end());
    order_.resize(sorting_.size());
    for (size_t k = 0; k < sorting_.size(); ++k) order_[k] = sorting_[k].second;
  }

  // One pair per collider pair (meshes and compounds bring several manifolds), contacts
  // laid out pair by pair.
  contacts_.clear();
  merged_.clear();
  for (size_t r = 0; r < order_.size(); ++r) {
    Pair p = fresh_[order_[r]];
    const uint32_t start = static_cast<uint32_t>(contacts_.size());
    contacts_.insert(contacts_.end(), rawContacts_.begin() + p.firstContact,
                     rawContacts_.begin() + p.firstContact + p.contactCount);
    while (r + 1 < order_.size() && fresh_[order_[r + 1]].key == p.key) {
      const Pair& q = fresh_[order_[++r]];
      contacts_.insert(contacts_.end(), rawContacts_.begin() + q.firstContact,
                       rawContacts_.begin() + q.firstContact + q.contactCount);
    }
    p.firstContact = start;
    p.contactCount = static_cast<uint32_t>(contacts_.size()) - start;
    merged_.push_back(p);
  }
  fresh_.swap(merged_);
}

void ContactTracker::Update() {
  // Nothing made, dropped, flipped or run through the narrow phase since the last step: every
  // pair still touches as it did and only the stays are due, so many overlapping triggers at
  // rest are not gathered again.
  const uint64_t changes = world_.contactChanges();
  if (changes == seenChanges_ && !anyDead_) {
    delivering_ = true;
    DeliverEntersAndStays();
    delivering_ = false;
    if (anyDead_) {
      std::erase_if(pairs_, [](const Pair& p) { return p.dead; });
      byHigherReady_ = false;
      anyDead_ = false;
    }
    return;
  }
  seenChanges_ = changes;
  anyDead_ = false;
  Gather();
  merged_.clear();
  ended_.clear();
  size_t i = 0, j = 0;
  while (i < pairs_.size() || j < fresh_.size()) {
    if (i < pairs_.size() && pairs_[i].dead) {
      ++i;
      continue;
    }
    if (j >= fresh_.size() || (i < pairs_.size() && pairs_[i].key < fresh_[j].key)) {
      Pair& old = pairs_[i++];
      --old.a->pairCount_;
      --old.b->pairCount_;
      ended_.push_back(old);
    } else if (i >= pairs_.size() || fresh_[j].key < pairs_[i].key) {
      Pair& p = fresh_[j++];
      ++p.a->pairCount_;
      ++p.b->pairCount_;
      merged_.push_back(p);
    } else {
      Pair p = fresh_[j++];
      p.enteredA = pairs_[i].enteredA;
      p.enteredB = pairs_[i].enteredB;
      ++i;
      merged_.push_back(p);
    }
  }
  pairs_.swap(merged_);
  byHigherReady_ = false;

  // Callbacks may switch colliders off (Remove marks pairs dead and pays their exits) but
  // never add or reorder pairs, so the vector stays put while we walk it.
  delivering_ = true;
  for (Pair& e : ended_) {
    e.dead = true;
    if (e.enteredA) Send(*e.a, *e.b, e, Phase::Exit, true);
    if (e.enteredB) Send(*e.b, *e.a, e, Phase::Exit, false);
  }
  DeliverEntersAndStays();
  delivering_ = false;
  std::erase_if(pairs_, [](const Pair& p) { return p.dead; });
  byHigherReady_ = false;
  anyDead_ = false;
}

void ContactTracker::DeliverEntersAndStays() {
  for (Pair& p : pairs_) {
    if (!p.dead) {
      const Phase pa = p.enteredA ? Phase::Stay : Phase::Enter;
      p.enteredA = true;
      Send(*p.a, *p.b, p, pa, true);
    }
    if (!p.dead) {
      const Phase pb = p.enteredB ? Phase::Stay : Phase::Enter;
      p.enteredB = true;
      Send(*p.b, *p.a, p, pb, false);
    }
  }
}

void ContactTracker::Send(Collider& self, Collider& other, const Pair& p, Phase phase,
                          bool selfIsA) {
  if (p.trigger) {
    // Most trigger receivers count enters and exits only: a pair that stays costs them nothing.
    VisitReceivers(self, phase == Phase::Stay ? kCbTriggerStay : kCbTrigger, [&](Component& c) {
      switch (phase) {
        case Phase::Enter:
          c.OnTriggerEnter(other);
          break;
        case Phase::Stay:
          c.OnTriggerStay(other);
          break;
        case Phase::Exit:
          c.OnTriggerExit(other);
          break;
      }
    });
    return;
  }
  if (!HasReceivers(self, kCbCollision)) return;
  Collision col;
  col.collider = &other;
  col.gameObject = &other.gameObject();
  col.rigidbody = other.attachedRigidbody();
  if (phase != Phase::Exit) {
    col.relativeVelocity = selfIsA ? p.relative : -p.relative;
    // Each side sees normals pointing at itself. Exits carry no contacts, so a nested exit
    // never overwrites this buffer under a running call.
    sideContacts_.assign(contacts_.begin() + p.firstContact,
                         contacts_.begin() + p.firstContact + p.contactCount);
    if (!selfIsA) {
      for (ContactPoint& cp : sideContacts_) cp.normal = -cp.normal;
    }
    col.contacts = sideContacts_;
  }
  VisitReceivers(self, kCbCollision, [&](Component& c) {
    switch (phase) {
      case Phase::Enter:
        c.OnCollisionEnter(col);
        break;
      case Phase::Stay:
        c.OnCollisionStay(col);
        break;
      case Phase::Exit:
        c.OnCollisionExit(col);
        break;
    }
  });
}

void ContactTracker::Drop(Pair& p, bool deliver) {
  if (p.dead) return;
  p.dead = true;
  anyDead_ = true;
  --p.a->pairCount_;
  --p.b->pairCount_;
  if (!deliver) return;
  if (p.enteredA) Send(*p.a, *p.b, p, Phase::Exit, true);
  if (p.enteredB) Send(*p.b, *p.a, p, Phase::Exit, false);
}

// A scene of many overlapping colliders unloads one collider at a time: each looks up its own
// pairs instead of walking every pair.
template <typename Fn>
void ContactTracker::ForPairsOf(const Collider& c, int slot, Fn&& fn) {
  if (slot < 0) return;
  // Pairs where `c` has the lower slot lie together in key order.
  const auto byKey = [](const Pair& p, uint64_t k) { return p.key < k; };
  const auto first = std::lower_bound(pairs_.begin(), pairs_.end(), KeyOf(slot, 0, false), byKey);
  const auto last = std::lower_bound(first, pairs_.end(), KeyOf(slot + 1, 0, false), byKey);
  for (auto it = first; it != last; ++it) {
    if (it->a == &c) fn(*it);
  }
  // The others through an index by the higher slot, made once until the pairs change.
  const auto higher = [](uint64_t key) { return static_cast<uint32_t>(key >> 1); };
  if (!byHigherReady_) {
    byHigher_.resize(pairs_.size());
    for (size_t i = 0; i < byHigher_.size(); ++i) byHigher_[i] = static_cast<uint32_t>(i);
    std::stable_sort(byHigher_.begin(), byHigher_.end(), [&](uint32_t x, uint32_t y) {
      return higher(pairs_[x].key) < higher(pairs_[y].key);
    });
    byHigherReady_ = true;
  }
  const auto at =
      std::lower_bound(byHigher_.begin(), byHigher_.end(), static_cast<uint32_t>(slot),
                       [&](uint32_t i, uint32_t s) { return higher(pairs_[i].key) < s; });
  for (auto it = at;
       it != byHigher_.end() && higher(pairs_[*it].key) == static_cast<uint32_t>(slot); ++it) {
    if (pairs_[*it].b == &c) fn(pairs_[*it]);
  }
}

void ContactTracker::Remove(Collider& c, int slot) {
  if (c.pairCount_ <= 0) return;
  ForPairsOf(c, slot, [&](Pair& p) { Drop(p, true); });
}

void ContactTracker::Forget(Collider& c) {
  if (c.pairCount_ <= 0) return;
  ForPairsOf(c, c.slot_, [&](Pair& p) { Drop(p, false); });
}

}  // namespace hush
