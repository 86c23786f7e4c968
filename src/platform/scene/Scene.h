#pragma once
// A loaded scene: a name and its root objects, which it owns.

#include <memory>
#include <string>
#include <vector>

namespace hush {

class Engine;
class GameObject;

class Scene {
 public:
  Scene(Engine& engine, std::string name, std::string file = {})
      : engine_(engine), name_(std::move(name)), file_(std::move(file)) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  /// The file it was loaded from; empty for scenes built in code.
  const std::string& file() const { return file_; }
  /// True once activated (its objects awake) and until it is unloaded.
  bool live() const { return live_; }
  Engine& engine() const { return engine_; }
  /// A snapshot of the root objects, in order.
  std::vector<GameObject*> rootObjects() const;
  int rootCount() const { return static_cast<int>(roots_.size()); }
  GameObject* root(int i) const { return roots_[static_cast<size_t>(i)].get(); }
  /// A root by name (inactive ones too), or null.
  GameObject* FindRoot(std::string_view name) const;
  /// An object by path from the scene root ("/Player/Body"), inactive ones too.
  GameObject* FindPath(std::string_view path) const;

 private:
  friend class GameObject;
  friend class Engine;
  friend class SceneManager;
  friend class SceneBuilder;

  void AdoptRoot(std::unique_ptr<GameObject> o, int index = -1);
  std::unique_ptr<GameObject> ReleaseRoot(GameObject* o);

  Engine& engine_;
  std::string name_;
  std::string file_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  bool live_ = false;
};

}  // namespace hush
