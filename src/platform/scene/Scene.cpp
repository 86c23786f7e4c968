/*
 * Keeps a scene's ordered list of owned root objects and looks objects up in it by name or path.
 * Adopting and releasing a root move its ownership and keep its scene_ pointer in step with the
 * list.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/scene/GameObject.h"

namespace hush {

Scene::~Scene() = default;

std::vector<GameObject*> Scene::rootObjects() const {
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  for (const auto& r : roots_) out.push_back(r.get());
  return out;
}

GameObject* Scene::FindRoot(std::string_view name) const {
  for (const auto& r : roots_) {
    if (r->name() == name) return r.get();
  }
  return nullptr;
}

GameObject* Scene::FindPath(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  if (path.empty()) return nullptr;
  const size_t slash = path.find('/');
  // Without a slash, substr(0, npos) is the whole path, so a root matches directly. "/Player/Body"
  // finds root "Player", then asks it for "Body".
  GameObject* root = FindRoot(path.substr(0, slash));
  if (!root || slash == std::string_view::npos) return root;
  return root->Find(path.substr(slash + 1));
}

void Scene::AdoptRoot(std::unique_ptr<GameObject> o, int index) {
  o->scene_ = this;
  // A negative or past-the-end index appends.
  if (index < 0 || index >= static_cast<int>(roots_.size())) {
    roots_.push_back(std::move(o));
  } else {
    roots_.insert(roots_.begin() + index, std::move(o));
  }
}

std::unique_ptr<GameObject> Scene::ReleaseRoot(GameObject* o) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == o; });
  if (it == roots_.end()) return nullptr;
  std::unique_ptr<GameObject> out = std::move(*it);
  roots_.erase(it);
  out->scene_ = nullptr;
  return out;
}

}  // namespace hush
