#pragma once
// A scene object: name, tag, layer, active flag, a Transform, components and children.
// Its parent (or its scene, at a root) owns it; nothing is freed by hand.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

namespace hush {

class Engine;
class Scene;

class GameObject : public Object {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;

  Engine& engine() const { return engine_; }
  /// The scene this object's root belongs to (null while it is being built).
  Scene* scene() const;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  /// Any string; scene files may only use the tags listed in project.json.
  void SetTag(std::string t);
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  /// Layer 0..31.
  int layer() const { return layer_; }
  void SetLayer(int l) { layer_ = l & 31; }

  /// The object's own flag.
  bool activeSelf() const { return activeSelf_; }
  /// Active itself and every ancestor active (and part of a live scene).
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Switches the object on or off at once: components of the subtree get OnEnable or
  /// OnDisable, and switching off ends their routines.
  void SetActive(bool on);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  GameObject* parent() const { return parent_; }
  /// Moves the object under `parent` (null: a root of its scene). With `worldPositionStays`
  /// the world pose is kept. Refused (returns false) when it would create a cycle.
  bool SetParent(GameObject* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  GameObject* child(int i) const { return children_[static_cast<size_t>(i)].get(); }
  /// A snapshot of the children, safe to iterate while the hierarchy changes.
  std::vector<GameObject*> children() const;
  /// Position among the parent's children (or the scene's roots).
  int siblingIndex() const;
  void SetSiblingIndex(int index);
  /// A descendant by path of child names ("Buttons/Details/Headline"); sees inactive
  /// children too, as panels are looked up while hidden.
  GameObject* Find(std::string_view path) const;
  /// Path from the scene root, "/Player/Body/Head".
  std::string path() const;
  bool IsChildOf(const GameObject& ancestor) const;

  /// Adds a component of type T; on a live, active object it wakes at once.
  template <typename T>
  T* AddComponent() {
    auto c = std::make_unique<T>();
    T* raw = c.get();
    Attach(std::move(c), TypeOf<T>());
    return raw;
  }
  /// Adds a component created from its description (the scene loader's path).
  Component* AddComponent(const TypeInfo& type);

  template <typename T>
  T* GetComponent() const;
  template <typename T>
  std::vector<T*> GetComponents() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent(bool includeInactive = false) const;
  /// The first component whose type is `type` or derives from it.
  Component* GetComponent(const TypeInfo& type) const;
  size_t componentCount() const { return components_.size(); }
  /// Engine callbacks (TypeInfo::callbacks bits) of every component attached so far; kept
  /// when one goes, so it may say more than the object has now.
  uint32_t attachedCallbacks() const { return attachedCallbacks_; }
  Component* component(size_t i) const { return components_[i].get(); }

  /// True once Destroy was called on it or an ancestor (it goes at the end of the frame).
  bool destroying() const { return destroying_; }
  /// Order of creation among the engine's objects (tag lookups list objects by it).
  uint64_t serial() const { return serial_; }

  template <typename T>
  static const TypeInfo& TypeOf();

 private:
  friend class Engine;
  friend class Scene;
  friend class Component;
  friend class SceneBuilder;

  void Attach(std::unique_ptr<Component> c, const TypeInfo& type);
  std::unique_ptr<GameObject> DetachFromParent();
  /// GetComponent answers are remembered until the component list changes: a type asked for
  /// again (each collider looking for its body, say) costs one scan per change, not per call.
  void ForgetLookups() const { lookups_.clear(); }
  struct Lookup {
    const void* key;  // the asked type: a per-type tag address, or a TypeInfo
    void* found;      // already cast to the asked type; null when there is none
  };
  template <typename T>
  static inline const char kLookupKey = 0;
  const Lookup* FindLookup(const void* key) const {
    for (const Lookup& l : lookups_) {
      if (l.key == key) return &l;
    }
    return nullptr;
  }
  /// Appends this object's components of type T; a type known to be absent costs nothing.
  template <typename T>
  void CollectComponents(std::vector<T*>& out) const;

  Engine& engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  Transform transform_{*this};
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> children_;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;  // set on roots only
  mutable std::vector<Lookup> lookups_;
  uint64_t serial_ = 0;
  uint32_t attachedCallbacks_ = 0;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroying_ = false;
  bool destroyCallbacksRun_ = false;  // OnDisable/OnDestroy done, removal pending
  bool removing_ = false;             // taken out of its parent's list in the current sweep
};

}  // namespace hush

#include "platform/reflect/TypeOf.h"

namespace hush {

template <typename T>
const TypeInfo& GameObject::TypeOf() {
  return ::hush::TypeOf<T>();
}

template <typename T>
T* GameObject::GetComponent() const {
  const void* key = &kLookupKey<T>;
  if (const Lookup* l = FindLookup(key)) return static_cast<T*>(l->found);
  T* found = nullptr;
  for (const auto& c : components_) {
    if (auto* p = dynamic_cast<T*>(c.get()); p && !c->destroying_) {
      found = p;
      break;
    }
  }
  lookups_.push_back({key, found});
  return found;
}

template <typename T>
void GameObject::CollectComponents(std::vector<T*>& out) const {
  const void* key = &kLookupKey<T>;
  const Lookup* known = FindLookup(key);
  if (known && !known->found) return;
  const size_t before = out.size();
  for (const auto& c : components_) {
    if (auto* p = dynamic_cast<T*>(c.get()); p && !c->destroying_) out.push_back(p);
  }
  if (!known) lookups_.push_back({key, out.size() > before ? out[before] : nullptr});
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  CollectComponents(out);
  return out;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* p = GetComponent<T>()) return p;
  for (const auto& ch : children_) {
    if (T* p = ch->GetComponentInChildren<T>(includeInactive)) return p;
  }
  return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  auto walk = [&](const GameObject& o, auto& self) -> void {
    if (!includeInactive && !o.activeInHierarchy_) return;
    o.CollectComponents(out);
    for (const auto& ch : o.children_) self(*ch, self);
  };
  walk(*this, walk);
  return out;
}

template <typename T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
  for (const GameObject* o = this; o; o = o->parent_) {
    if (!includeInactive && !o->activeInHierarchy_) continue;
    if (T* p = o->GetComponent<T>()) return p;
  }
  return nullptr;
}

template <typename T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return owner_->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return owner_->GetComponentInParent<T>(includeInactive);
}
template <typename T>
std::vector<T*> Component::GetComponents() const {
  return owner_->GetComponents<T>();
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return owner_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace hush
