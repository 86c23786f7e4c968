#pragma once
// A flat bounding-volume tree over the colliders that do not move (level geometry), for the
// queries: rays, boxes and spheres walk it instead of Bullet's pointer-linked broad phase.
// Built whole when asked; a collider that moves or leaves is taken out of its leaf.
// Physics sources only.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/base/Math.h"

namespace hush {

class Collider;

class StaticTree {
 public:
  /// Rebuilds the tree over `colliders` (their posed shapes' world bounds).
  void Build(const std::vector<Collider*>& colliders);
  /// Takes a collider out (it moved or left the world).
  void Remove(Collider& c);
  /// Colliders in the tree, including removed slots.
  size_t size() const { return items_.size(); }
  size_t removed() const { return removed_; }

  /// Visits colliders whose boxes the ray meets, nearest boxes first; `visit(c)` returns how
  /// far to keep looking.
  template <typename Fn>
  void WalkRay(const Vec3& o, const Vec3& inv, float reach, Fn&& visit);
  /// Visits colliders whose boxes meet [lo, hi].
  template <typename Fn>
  void WalkBox(const Vec3& lo, const Vec3& hi, Fn&& visit);

  /// Entry distance of a ray (origin, 1 / direction) into a box within [0, reach], or -1.
  static float Enter(const Vec3& o, const Vec3& inv, const Vec3& lo, const Vec3& hi, float reach) {
    float t0 = 0, t1 = reach;
    for (int i = 0; i < 3; ++i) {
      float a = (lo[i] - o[i]) * inv[i], b = (hi[i] - o[i]) * inv[i];
      if (a > b) std::swap(a, b);
      t0 = a > t0 ? a : t0;
      t1 = b < t1 ? b : t1;
      if (t0 > t1) return -1.0f;
    }
    return t0;
  }

 private:
  struct Node {
    Vec3 lo;
    int32_t first;  // leaf: first item; inner: index of the right child (left is next)
    Vec3 hi;
    int32_t count;  // leaf: number of items; inner: 0
  };
  struct Pending {
    int32_t node;
    float enter;
  };
  int32_t BuildRange(int32_t begin, int32_t end);

  std::vector<Node> nodes_;
  std::vector<Collider*> items_;  // null where removed
  std::vector<Vec3> itemLo_, itemHi_, centres_;
  std::vector<Pending> stack_;
  size_t removed_ = 0;
};

template <typename Fn>
void StaticTree::WalkRay(const Vec3& o, const Vec3& inv, float reach, Fn&& visit) {
  if (nodes_.empty()) return;
  const float t = Enter(o, inv, nodes_[0].lo, nodes_[0].hi, reach);
  if (t < 0) return;
  stack_.clear();
  stack_.push_back({0, t});
  while (!stack_.empty()) {
    const Pending p = stack_.back();
    stack_.pop_back();
    if (p.enter > reach) continue;  // a nearer hit was found meanwhile
    const Node& n = nodes_[static_cast<size_t>(p.node)];
    if (n.count > 0) {
      for (int32_t i = n.first; i < n.first + n.count; ++i) {
        Collider* c = items_[static_cast<size_t>(i)];
        if (c && Enter(o, inv, itemLo_[static_cast<size_t>(i)], itemHi_[static_cast<size_t>(i)],
                       reach) >= 0) {
          reach = visit(*c);
        }
      }
      continue;
    }
    const int32_t l = p.node + 1, r = n.first;
    const float tl =
        Enter(o, inv, nodes_[static_cast<size_t>(l)].lo, nodes_[static_cast<size_t>(l)].hi, reach);
    const float tr =
        Enter(o, inv, nodes_[static_cast<size_t>(r)].lo, nodes_[static_cast<size_t>(r)].hi, reach);
    // The nearer child goes on top.
    if (tl >= 0 && (tr < 0 || tl <= tr)) {
      if (tr >= 0) stack_.push_back({r, tr});
      stack_.push_back({l, tl});
    } else if (tr >= 0) {
      if (tl >= 0) stack_.push_back({l, tl});
      stack_.push_back({r, tr});
    }
  }
}

template <typename Fn>
void StaticTree::WalkBox(const Vec3& lo, const Vec3& hi, Fn&& visit) {
  if (nodes_.empty()) return;
  auto meets = [&](const Vec3& a, const Vec3& b) {
    return a.x <= hi.x && b.x >= lo.x && a.y <= hi.y && b.y >= lo.y && a.z <= hi.z && b.z >= lo.z;
  };
  stack_.clear();
  stack_.push_back({0, 0});
  while (!stack_.empty()) {
    const int32_t idx = stack_.back().node;
    stack_.pop_back();
    const Node& n = nodes_[static_cast<size_t>(idx)];
    if (!meets(n.lo, n.hi)) continue;
    if (n.count > 0) {
      for (int32_t i = n.first; i < n.first + n.count; ++i) {
        Collider* c = items_[static_cast<size_t>(i)];
        if (c && meets(itemLo_[static_cast<size_t>(i)], itemHi_[static_cast<size_t>(i)])) visit(*c);
      }
      continue;
    }
    stack_.push_back({n.first, 0});
    stack_.push_back({idx + 1, 0});
  }
}

}  // namespace hush
