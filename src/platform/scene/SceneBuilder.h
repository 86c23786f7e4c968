#pragma once
// Builds a Scene from scene-file JSON: objects, components, field values, templates with
// `set` overrides and references. The built scene is not live until the manager activates
// it; any error stops the build with one line naming the file, the object path and the field.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/reflect/Context.h"

namespace hush {

class Engine;
class GameObject;
class Scene;

class SceneBuilder {
 public:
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

 private:
  struct TemplateDoc;
  bool Fail(const std::string& objectPath, const std::string& what);
  std::unique_ptr<GameObject> Build(const nlohmann::json& desc, GameObject* parent,
                                    const std::string& parentPath, std::vector<std::string>& templateStack,
                                    bool opensScope);
  bool ApplyObjectFields(GameObject& o, const nlohmann::json& desc, const std::string& path);
  bool AddComponents(GameObject& o, const nlohmann::json& list, const std::string& path);
  bool ReadComponentFields(class Component& c, const nlohmann::json& fields, const std::string& path,
                           bool skipType);
  const nlohmann::json* LoadTemplate(const std::string& name, const std::string& path);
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
  bool parsed_ = false;
  ReadContext ctx_;
  std::unordered_map<std::string, std::unique_ptr<nlohmann::json>> templates_;
};

}  // namespace hush
