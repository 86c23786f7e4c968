/*
 * Finds the components that play a role on one object or its whole subtree, working on untyped
 * pointers so the templates in Role.h can share it. Both the search and the visit take an object's
 * own components before its children, depth first.
 */
#include "platform/reflect/Role.h"

#include "platform/scene/GameObject.h"

namespace hush::detail {
namespace {

// Components being destroyed are skipped, as GetComponent skips them.
Component* RoleOnObject(const GameObject& o, RoleKey key, void*& role) {
  for (size_t i = 0; i < o.componentCount(); ++i) {
    Component* c = o.component(i);
    if (!c || c->destroying()) continue;
    if (const RoleInfo* r = c->type().FindRole(key)) {
      // The interface may sit at another address than the Component, so the type's own cast
      // supplies the pointer.
      role = r->cast(c);
      return c;
    }
  }
  return nullptr;
}

Component* RoleBelow(const GameObject& o, RoleKey key, void*& role) {
  if (Component* c = RoleOnObject(o, key, role)) return c;
  for (int i = 0; i < o.childCount(); ++i) {
    if (Component* c = RoleBelow(*o.child(i), key, role)) return c;
  }
  return nullptr;
}

// No snapshot is taken, so `fn` runs mid-walk and its changes to the tree affect the rest.
void EachRole(const GameObject& o, RoleKey key, bool below,
              const std::function<void(Component&, void*)>& fn) {
  for (size_t i = 0; i < o.componentCount(); ++i) {
    Component* c = o.component(i);
    if (!c || c->destroying()) continue;
    if (const RoleInfo* r = c->type().FindRole(key)) fn(*c, r->cast(c));
  }
  if (!below) return;
  for (int i = 0; i < o.childCount(); ++i) EachRole(*o.child(i), key, below, fn);
}

}  // namespace

Component* FindRoleComponent(const GameObject* o, RoleKey key, bool below, void*& role) {
  // Cleared first because RoleOn ignores the returned component and reads only this.
  role = nullptr;
  if (!o) return nullptr;
  return below ? RoleBelow(*o, key, role) : RoleOnObject(*o, key, role);
}

void ForEachRoleComponent(const GameObject* o, RoleKey key, bool below,
                          const std::function<void(Component&, void*)>& fn) {
  if (o) EachRole(*o, key, below, fn);
}

}  // namespace hush::detail
