/*
 * Keeps a scene object's place in the hierarchy, its active state, tag and components consistent
 * as they change. The owning pointer sits in the parent's child list, or with the scene for a
 * root, so reparenting moves it from one to the other. Changing the active flag or the parent ends
 * in the engine's RefreshActivation, while attaching a component to an active object activates it
 * at once. Tags are mirrored in the engine's tag index under the serial taken at construction.
 */
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Check.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"

namespace hush {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)), serial_(engine.tagIndex().NextSerial()) {}

GameObject::~GameObject() {
  // Children first, so their transforms never reach a half-destroyed parent.
  children_.clear();
  // Cleared in the body, so component destructors run while the name, tag and transform members
  // still exist.
  components_.clear();
  if (tag_ != kUntagged) engine_.tagIndex().Remove(tag_, serial_);
}

void GameObject::SetTag(std::string t) {
  if (t == tag_) return;
  TagIndex& index = engine_.tagIndex();
  // The entry is filed under the old tag, so it must go before tag_ is overwritten. Untagged
  // objects are not indexed.
  if (tag_ != kUntagged) index.Remove(tag_, serial_);
  tag_ = std::move(t);
  if (tag_ != kUntagged) index.Add(tag_, serial_, this);
}

Scene* GameObject::scene() const {
  // Only roots carry scene_, so the search climbs to the topmost ancestor first.
  const GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->scene_;
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  const Scene* s = scene();
  // A root has no parent to ask; a live scene stands in for an active one.
  const bool parentActive = parent_ ? parent_->activeInHierarchy_ : (s && s->live());
  engine_.RefreshActivation(*this, parentActive);
}

// The caller receives the sole owning pointer, so dropping the result destroys the object. Null
// means it has neither parent nor scene.
std::unique_ptr<GameObject> GameObject::DetachFromParent() {
  if (parent_) {
    auto& sib = parent_->children_;
    auto it = std::find_if(sib.begin(), sib.end(), [&](const auto& c) { return c.get() == this; });
    HUSH_CHECK(it != sib.end(), "an object missing from its parent's children");
    // Ownership moves out before the erase; erasing a filled slot would delete this object.
    std::unique_ptr<GameObject> self = std::move(*it);
    sib.erase(it);
    parent_ = nullptr;
    return self;
  }
  if (scene_) return scene_->ReleaseRoot(this);
  return nullptr;
}

bool GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_ && (newParent || scene_)) return true;
  for (GameObject* p = newParent; p; p = p->parent_) {
    if (p == this) return false;  // would make a cycle
  }
  // Read before detaching, because scene() climbs through the old parent. The world pose below is
  // captured early for the same reason.
  Scene* targetScene = newParent ? nullptr : scene();
  if (!newParent && !targetScene) targetScene = &engine_.scenes().activeScene();
  const Vec3 worldPos = transform_.position();
  const Quat worldRot = transform_.rotation();
  const Vec3 worldScale = transform_.lossyScale();
  std::unique_ptr<GameObject> self = DetachFromParent();
  if (!self) return false;  // not owned by a scene yet: only the builder places these
  if (newParent) {
    parent_ = newParent;
    newParent->children_.push_back(std::move(self));
  } else {
    targetScene->AdoptRoot(std::move(self));
  }
  transform_.OnParentChanged();
  if (worldPositionStays) {
    transform_.SetPosition(worldPos);
    transform_.SetRotation(worldRot);
    const Vec3 parentScale = newParent ? newParent->transform_.lossyScale() : Vec3(1);
    Vec3 local = worldScale;
    for (int i = 0; i < 3; ++i) {
      // Undoes the new parent's scale per axis: world scale 6 under a parent scaled 2 gives local
      // 3. An axis scaled to nearly zero can't be divided out, so it keeps the world value.
      if (std::abs(parentScale[i]) > 1e-6f) local[i] /= parentScale[i];
    }
    transform_.SetLocalScale(local);
  }
  const Scene* s = scene();
  engine_.RefreshActivation(*this, newParent ? newParent->activeInHierarchy_ : (s && s->live()));
  return true;
}

std::vector<GameObject*> GameObject::children() const {
  std::vector<GameObject*> out;
  out.reserve(children_.size());
  for (const auto& c : children_) out.push_back(c.get());
  return out;
}

int GameObject::siblingIndex() const {
  // With neither parent nor scene, the scan runs over its own children, finds no match and yields
  // 0.
  const auto& list = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == this) return static_cast<int>(i);
  }
  return 0;
}

void GameObject::SetSiblingIndex(int index) {
  auto* list = parent_ ? &parent_->children_ : (scene_ ? &scene_->roots_ : nullptr);
  if (!list) return;
  auto it =
      std::find_if(list->begin(), list->end(), [&](const auto& c) { return c.get() == this; });
  std::unique_ptr<GameObject> self = std::move(*it);
  list->erase(it);
  // The list is already one shorter here, so its size means "last": among four siblings, index 9
  // becomes 3.
  index = std::clamp(index, 0, static_cast<int>(list->size()));
  list->insert(list->begin() + index, std::move(self));
}

GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Empty parts are skipped, so "/A//B" finds the same object as "A/B".
    if (part.empty()) continue;
    const GameObject* next = nullptr;
    for (const auto& c : cur->children_) {
      // The first child with the name wins; a later namesake is not tried if the rest of the path
      // fails.
      if (c->name_ == part) {
        next = c.get();
        break;
      }
    }
    if (!next) return nullptr;
    cur = next;
  }
  // An empty path, or one of slashes only, never leaves this object and gives null.
  return cur == this ? nullptr : const_cast<GameObject*>(cur);
}

std::string GameObject::path() const {
  std::vector<const GameObject*> chain;
  for (const GameObject* o = this; o; o = o->parent_) chain.push_back(o);
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    out += '/';
    out += (*it)->name_;
  }
  return out;
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
  for (const GameObject* o = this; o; o = o->parent_) {
    if (o == &ancestor) return true;
  }
  return false;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  if (!type.factory) return nullptr;
  std::unique_ptr<Component> c = type.factory();
  Component* raw = c.get();
  Attach(std::move(c), type);
  return raw;
}

void GameObject::Attach(std::unique_ptr<Component> c, const TypeInfo& type) {
  c->owner_ = this;
  c->type_ = &type;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  attachedCallbacks_ |= type.callbacks;
  // Must precede activation: a remembered "none" for this type would otherwise hide the new
  // component from lookups made as it wakes.
  ForgetLookups();
  if (activeInHierarchy_) engine_.ActivateComponent(*raw);
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
  for (const Lookup& l : lookups_) {
    if (l.key == &type) return static_cast<Component*>(l.found);
  }
  Component* found = nullptr;
  for (const auto& c : components_) {
    if (!c->destroying_ && c->type_->IsA(&type)) {
      found = c.get();
      break;
    }
  }
  // Misses are stored too, as null, so asking again for an absent type needs no scan.
  lookups_.push_back({&type, found});
  return found;
}

}  // namespace hush
