/*
 * Builds a tree of world boxes over parallel arrays of colliders, bounds and centres, which are
 * reordered together so each leaf covers one run of items. Poses are read only during Build.
 * Remove just empties a slot, and a collider must be taken out before it is destroyed, because the
 * next Build writes through the pointers still held.
 */
#include "platform/physics/StaticTree.h"

#include <algorithm>
#include <numeric>

#include "platform/physics/Collider.h"

namespace hush {

namespace {
constexpr int32_t kLeafSize = 4;
}

void StaticTree::Build(const std::vector<Collider*>& colliders) {
  // Clears old slots first, so a collider absent from the new list does not keep a stale index.
  for (Collider* c : items_) {
    if (c) c->treeSlot_ = -1;
  }
  items_ = colliders;
  removed_ = 0;
  const size_t n = items_.size();
  itemLo_.resize(n);
  itemHi_.resize(n);
  centres_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const Bounds b = items_[i]->posed_.WorldBounds();
    itemLo_[i] = b.min();
    itemHi_[i] = b.max();
    centres_[i] = b.center;
  }
  nodes_.clear();
  nodes_.reserve(n / 2 + 1);
  if (n > 0) BuildRange(0, static_cast<int32_t>(n));
  // Slots are given out last because BuildRange reorders the items.
  for (size_t i = 0; i < n; ++i) items_[i]->treeSlot_ = static_cast<int>(i);
}

int32_t StaticTree::BuildRange(int32_t begin, int32_t end) {
  const auto idx = static_cast<int32_t>(nodes_.size());
  // Claims the parent's place before its children. It is filled in later by index, since growth
  // can move the vector.
  nodes_.push_back({});
  Vec3 lo = itemLo_[static_cast<size_t>(begin)], hi = itemHi_[static_cast<size_t>(begin)];
  Vec3 clo = centres_[static_cast<size_t>(begin)], chi = clo;
  for (int32_t i = begin; i < end; ++i) {
    const auto k = static_cast<size_t>(i);
    lo = glm::min(lo, itemLo_[k]);
    hi = glm::max(hi, itemHi_[k]);
    clo = glm::min(clo, centres_[k]);
    chi = glm::max(chi, centres_[k]);
  }
  if (end - begin <= kLeafSize) {
    nodes_[static_cast<size_t>(idx)] = {lo, begin, hi, end - begin};
    return idx;
  }
  // Split at the median centre along the widest spread of centres.
  const Vec3 spread = chi - clo;
  const int axis =
      spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
  // Ten items split into 5 and 5, then each into leaves of 2 and 3.
  const int32_t mid = (begin + end) / 2;
  std::vector<int32_t> order(static_cast<size_t>(end - begin));
  std::iota(order.begin(), order.end(), begin);
  std::nth_element(
      order.begin(), order.begin() + (mid - begin), order.end(), [&](int32_t a, int32_t b) {
        return centres_[static_cast<size_t>(a)][axis] < centres_[static_cast<size_t>(b)][axis];
      });
  // Apply the order to the item arrays of this range.
  std::vector<Collider*> it(order.size());
  std::vector<Vec3> l(order.size()), h(order.size()), c(order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    const auto k = static_cast<size_t>(order[i]);
    it[i] = items_[k];
    l[i] = itemLo_[k];
    h[i] = itemHi_[k];
    c[i] = centres_[k];
  }
  std::copy(it.begin(), it.end(), items_.begin() + begin);
  std::copy(l.begin(), l.end(), itemLo_.begin() + begin);
  std::copy(h.begin(), h.end(), itemHi_.begin() + begin);
  std::copy(c.begin(), c.end(), centres_.begin() + begin);

  // The left half must be built first: the walks expect it at idx + 1.
  BuildRange(begin, mid);
  const int32_t right = BuildRange(mid, end);
  nodes_[static_cast<size_t>(idx)] = {lo, right, hi, 0};
  return idx;
}

void StaticTree::Remove(Collider& c) {
  if (c.treeSlot_ < 0 || static_cast<size_t>(c.treeSlot_) >= items_.size()) return;
  // The slot stays, so other colliders' indices and the node ranges remain valid.
  items_[static_cast<size_t>(c.treeSlot_)] = nullptr;
  c.treeSlot_ = -1;
  ++removed_;
}

}  // namespace hush
