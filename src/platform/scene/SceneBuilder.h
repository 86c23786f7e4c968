#pragma once
// Builds a Scene from scene-file JSON: objects, components, field values, templates with
// `set` overrides and references. The built scene is not live until the manager activates
// it; any error stops the build with one line naming the file, the object path and the field.
// Also builds one copy of a template for Engine::Instantiate(TemplateRef).

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/reflect/Context.h"

namespace hush {

class Component;
class Engine;
class GameObject;
class Scene;

class SceneBuilder {
 public:
  /// Deepest nesting of objects, counted from a scene root (template contents included).
  static constexpr int kMaxObjectDepth = 256;
  /// Most objects one scene file (or one template copy) may expand to, templates included.
  static constexpr size_t kMaxObjects = 100000;
  /// Most components one scene file (or one template copy) may expand to.
  static constexpr size_t kMaxComponents = 200000;
  /// Longest object name, characters.
  static constexpr size_t kMaxNameLength = 256;

  /// `label` is the file name used in errors.
  SceneBuilder(Engine& engine, std::string label, std::string file = {});
  ~SceneBuilder();

  /// Parses the text; false with error() set.
  bool Parse(const std::string& text);
  /// Builds up to `maxRoots` more root objects (all when <= 0); true when the whole scene is
  /// built and its references resolved. Check failed() after.
  bool Step(int maxRoots = 0);
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  /// Share of root objects built, 0..1.
  float progress() const;
  /// The built, not yet live scene (valid once Step returned true without failure).
  std::unique_ptr<Scene> TakeScene();
  const std::string& sceneName() const { return sceneName_; }

  /// One copy of template `name`, inactive in no scene, for placing under `parent` (null: a
  /// root). "/" references resolve against the loaded scenes when `resolveSceneRefs`, else
  /// they are left unset (a check that the template builds). Null with error() set.
  std::unique_ptr<GameObject> BuildTemplate(const std::string& name, const GameObject* parent,
                                            bool resolveSceneRefs);

 private:
  bool Fail(const std::string& objectPath, const std::string& what);
  std::unique_ptr<GameObject> Build(const nlohmann::json& desc, const std::string& parentPath,
                                    int depth, const std::string* instanceName, bool opensScope);
  bool ApplyObjectFields(GameObject& o, const nlohmann::json& desc, const std::string& path);
  bool AddComponents(GameObject& o, const nlohmann::json& list, const std::string& path);
  bool ReadComponentFields(Component& c, const nlohmann::json& fields, const std::string& path,
                           bool skipType);
  bool ResolveFixups();
  GameObject* ResolvePath(const std::string& ref, GameObject* scopeRoot) const;

  Engine& engine_;
  std::string label_;
  std::string file_;
  std::string sceneName_;
  std::string error_;
  nlohmann::json doc_;
  std::unique_ptr<Scene> scene_;
  size_t nextRoot_ = 0;
  size_t objects_ = 0;
  size_t components_ = 0;
  bool parsed_ = false;
  bool sceneRefs_ = true;  // false: "/" references are not resolved (a template check)
  std::vector<std::string> templateStack_;  // templates being expanded, outermost first
  ReadContext ctx_;
};

}  // namespace hush
