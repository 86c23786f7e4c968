#pragma once
// Scenes by name (content/scenes/<Name>.json), loaded in single mode: the new scene replaces
// every loaded scene except the survivors. A load that fails leaves the running scene as it was.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/routine/Routine.h"
#include "platform/scene/ProjectSettings.h"

namespace hush {

class Engine;
class Scene;
class SceneBuilder;

/// Outcome of a load; `error` is one line naming the file, object and field.
struct LoadResult {
  bool ok = false;
  std::string error;
};

/// An asynchronous load: the old scene runs until the new one is built and activated. A load
/// asked for later that activates first replaces it: it ends failed, and its scene never shows.
class SceneOperation {
 public:
  const std::string& sceneName() const { return name_; }
  /// 0..1; reaches 0.9 once built, 1 once active.
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  /// Set when the load failed (the old scene stays).
  bool failed() const { return failed_; }
  const std::string& error() const { return error_; }

 private:
  friend class SceneManager;
  std::string name_, file_, error_;
  std::unique_ptr<SceneBuilder> builder_;
  float progress_ = 0;
  bool done_ = false, failed_ = false;
};

/// Awaitable: resumes in the first frame after `op` is done (active or failed). The wait holds
/// the operation, so it stays readable however the scene or its starter changes meanwhile.
WaitPredicate WaitForLoad(const std::shared_ptr<SceneOperation>& op);

class SceneManager {
 public:
  explicit SceneManager(Engine& engine);
  ~SceneManager();

  const ProjectSettings& project() const { return project_; }
  /// The scene new objects go to; created empty ("Untitled") on first use.
  Scene& activeScene();
  /// Name of the active scene ("" before any).
  std::string activeSceneName() const;
  /// The scene that holds objects kept across loads.
  Scene& survivors() { return *survivors_; }
  /// The active scene (if any) and the survivors.
  std::vector<Scene*> loadedScenes() const;

  /// Scene names found under content/scenes.
  std::vector<std::string> SceneNames() const;
  /// File of a scene name (it may not exist).
  std::string SceneFile(const std::string& name) const;

  /// Loads now when called between frames; inside a frame, or from a callback of a scene
  /// being activated, once that is over (at the end of the frame).
  void LoadScene(const std::string& name);
  /// Starts an asynchronous load; poll the operation.
  std::shared_ptr<SceneOperation> LoadSceneAsync(const std::string& name);
  /// Loads now, replacing the active scene. On failure the error is logged and returned.
  LoadResult LoadSceneNow(const std::string& name);
  LoadResult LoadSceneFile(const std::string& path);
  /// Loads from JSON text; `label` names it in errors.
  LoadResult LoadSceneText(const std::string& text, const std::string& label);
  /// Unloads the scene of that name (its objects are destroyed); false if none.
  bool UnloadScene(const std::string& name);

  // Frame plumbing.
  void StepAsync();
  void ApplyPending();

 private:
  LoadResult Activate(SceneBuilder& builder);
  // Ends the unfinished asynchronous loads still listed: `scene`, asked for later, won.
  void Supersede(const std::string& scene);

  Engine& engine_;
  ProjectSettings project_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> survivors_;
  std::string pendingLoad_;
  std::vector<std::shared_ptr<SceneOperation>> async_;
  bool activating_ = false;  // a new scene's Awake and OnEnable calls are running
};

}  // namespace hush
