#pragma once
// Roles: how a folder calls a component of a folder built after it (docs/architecture.md).
// A role is an interface in src/roles/ opened with HUSH_ROLE; the implementing component
// derives from it and declares it in its Reflect with t.Plays<R>(). The caller looks it up
// once (Awake or Start) into a RoleRef<R> and skips the call while that reads null.

#include <cassert>
#include <functional>
#include <vector>

#include "platform/reflect/TypeInfo.h"
#include "platform/scene/Component.h"

namespace hush {

/// Opens a role interface: names it for the registry. Roles are never deleted through.
#define HUSH_ROLE(Role)                           \
 public:                                          \
  static constexpr const char* kRoleName = #Role; \
                                                  \
 protected:                                       \
  ~Role() = default;                              \
                                                  \
 public:

/// A weak, typed reference to a component in role R: null once the component is destroyed,
/// and no lookup or cast when called through.
template <typename R>
class RoleRef {
 public:
  RoleRef() = default;
  /// `c` in role R; empty when `c` is null or its type does not play R.
  static RoleRef Of(Component* c) {
    RoleRef r;
    if (!c) return r;
    if (const RoleInfo* info = c->type().FindRole(RoleKeyOf<R>())) {
      r.target_ = c;
      r.role_ = static_cast<R*>(info->cast(c));
    }
    return r;
  }

  /// The role, or null when unset or its component is destroyed.
  R* get() const { return target_ ? role_ : nullptr; }
  R* operator->() const {
    R* p = get();
    assert(p && "called through a null or destroyed RoleRef");
    return p;
  }
  explicit operator bool() const { return get() != nullptr; }
  /// The component that plays the role, or null.
  Component* component() const { return target_.get(); }
  void Reset() {
    target_.Reset();
    role_ = nullptr;
  }

 private:
  Ref<Component> target_;
  R* role_ = nullptr;
};

namespace detail {
/// The first component on `o` (or below it, inactive objects included) that plays `key`;
/// `role` receives its interface.
Component* FindRoleComponent(const GameObject* o, RoleKey key, bool below, void*& role);
/// Calls `fn` for every component on `o` (or below, inactive included) that plays `key`.
void ForEachRoleComponent(const GameObject* o, RoleKey key, bool below,
                          const std::function<void(Component&, void*)>& fn);
}  // namespace detail

/// The first component on `o` that plays R (empty when `o` is null or none does).
template <typename R>
RoleRef<R> FindRole(const GameObject* o) {
  void* role = nullptr;
  return RoleRef<R>::Of(detail::FindRoleComponent(o, RoleKeyOf<R>(), false, role));
}

/// The first component on `root` or below it (inactive objects included) that plays R.
template <typename R>
RoleRef<R> FindRoleBelow(const GameObject* root) {
  void* role = nullptr;
  return RoleRef<R>::Of(detail::FindRoleComponent(root, RoleKeyOf<R>(), true, role));
}

/// Every component on `o` (or, with `below`, on `o` and below, inactive included) that
/// plays R, in hierarchy order.
template <typename R>
std::vector<RoleRef<R>> FindRoles(const GameObject* o, bool below = false) {
  std::vector<RoleRef<R>> out;
  detail::ForEachRoleComponent(o, RoleKeyOf<R>(), below,
                               [&out](Component& c, void*) { out.push_back(RoleRef<R>::Of(&c)); });
  return out;
}

/// Calls `fn(R&)` for whatever plays R on `root` and below at this moment (inactive
/// included); for sets that change while the caller lives (the items in the hand). It walks
/// the tree, so it is for events, not for every frame.
template <typename R, typename Fn>
void ForEachRoleBelow(const GameObject* root, Fn&& fn) {
  detail::ForEachRoleComponent(root, RoleKeyOf<R>(), true,
                               [&fn](Component&, void* role) { fn(*static_cast<R*>(role)); });
}

/// R on `o` for a call made at once (the object a collision names); null when none plays it.
template <typename R>
R* RoleOn(const GameObject* o) {
  void* role = nullptr;
  detail::FindRoleComponent(o, RoleKeyOf<R>(), false, role);
  return static_cast<R*>(role);
}

}  // namespace hush
