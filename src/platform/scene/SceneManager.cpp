#include "platform/scene/SceneManager.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/Check.h"
#include "platform/base/Log.h"
#include "platform/base/TextFile.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneBuilder.h"

namespace hush {

namespace fs = std::filesystem;

SceneManager::SceneManager(Engine& engine) : engine_(engine) {
  survivors_ = std::make_unique<Scene>(engine, "DontDestroyOnLoad");
  survivors_->live_ = true;
  const std::string projectFile = engine.config().contentDir + "/project.json";
  std::string error;
  if (fs::exists(projectFile) && !project_.Load(projectFile, error)) log::Error("{}", error);
}

SceneManager::~SceneManager() {
  // Tear down in a defined order: the level, then what survived loads.
  for (auto* s : {&active_, &survivors_}) {
    if (!*s) continue;
    engine_.DestroyObjectsNow((*s)->rootObjects());
    s->reset();
  }
}

Scene& SceneManager::activeScene() {
  if (!active_) {
    active_ = std::make_unique<Scene>(engine_, "Untitled");
    active_->live_ = true;
  }
  return *active_;
}

std::string SceneManager::activeSceneName() const {
  return active_ ? active_->name() : std::string();
}

std::vector<Scene*> SceneManager::loadedScenes() const {
  std::vector<Scene*> out;
  if (active_) out.push_back(active_.get());
  out.push_back(survivors_.get());
  return out;
}

std::vector<std::string> SceneManager::SceneNames() const {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(engine_.config().contentDir + "/scenes", ec)) {
    if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string SceneManager::SceneFile(const std::string& name) const {
  return engine_.config().contentDir + "/scenes/" + name + ".json";
}

namespace {

bool ValidSceneName(const std::string& name) {
  // Scene names come from scene files and saves: keep them inside content/scenes.
  if (name.empty() || name.size() > 128) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ';
  });
}

}  // namespace

LoadResult SceneManager::LoadSceneNow(const std::string& name) {
  if (!ValidSceneName(name)) {
    LoadResult r{false, "scene \"" + name + "\": not a scene name"};
    log::Error("{}", r.error);
    return r;
  }
  return LoadSceneFile(SceneFile(name));
}

LoadResult SceneManager::LoadSceneFile(const std::string& path) {
  std::string text, why;
  const std::string label = fs::path(path).filename().string();
  if (!ReadTextFile(path, text, why)) {
    LoadResult r{false, label + ": cannot be read (" + path + "): " + why};
    log::Error("{}", r.error);
    return r;
  }
  SceneBuilder builder(engine_, label, path);
  if (!builder.Parse(text) || (builder.Step(0), builder.failed())) {
    LoadResult r{false, builder.error()};
    log::Error("{}", r.error);
    return r;
  }
  return Activate(builder);
}

LoadResult SceneManager::LoadSceneText(const std::string& text, const std::string& label) {
  SceneBuilder builder(engine_, label);
  if (!builder.Parse(text) || (builder.Step(0), builder.failed())) {
    LoadResult r{false, builder.error()};
    log::Error("{}", r.error);
    return r;
  }
  return Activate(builder);
}

LoadResult SceneManager::Activate(SceneBuilder& builder) {
  HUSH_CHECK(!engine_.inFrame(), "scenes switch between frames: use LoadScene inside one");
  HUSH_CHECK(!activating_, "a scene cannot be replaced from its own Awake: use LoadScene");
  std::unique_ptr<Scene> fresh = builder.TakeScene();
  Supersede(fresh->name());
  if (active_) {
    Scene& old = *active_;
    for (size_t i = 0; i < engine_.systems_.size(); ++i) engine_.systems_[i]->OnSceneUnloading(old);
    engine_.DestroyObjectsNow(old.rootObjects());
    old.live_ = false;
  }
  active_ = std::move(fresh);
  active_->live_ = true;
  // Every object of the scene is active before the first Awake, so lookups in Awake see them all.
  std::vector<GameObject*> changed;
  for (GameObject* r : active_->rootObjects()) engine_.MarkActivation(*r, true, changed);
  // Callbacks that ask for another scene get it once these are over: replacing the scene
  // now would delete the objects still waiting for their Awake.
  activating_ = true;
  engine_.RunActivationCallbacks(changed);
  activating_ = false;
  log::Info("Scene loaded: {}", active_->name());
  return {true, {}};
}

void SceneManager::Supersede(const std::string& scene) {
  // The unfinished loads listed now were asked for before this one (ApplyPending takes each
  // op out of the list before it activates): they must not bring their scenes back later.
  for (auto& op : async_) {
    if (op->done_) continue;
    op->builder_.reset();
    op->failed_ = op->done_ = true;
    op->error_ = op->name_ + ": replaced by a later load of " + scene;
    log::Info("Scene load of {} dropped: {} was loaded after it", op->name_, scene);
  }
  async_.clear();
}

void SceneManager::LoadScene(const std::string& name) {
  if (engine_.inFrame() || activating_) {
    pendingLoad_ = name;
    return;
  }
  LoadSceneNow(name);
}

std::shared_ptr<SceneOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<SceneOperation>();
  op->name_ = name;
  std::string text;
  if (!ValidSceneName(name) || !ReadTextFile(SceneFile(name), text)) {
    op->failed_ = true;
    op->done_ = true;
    op->error_ = name + ".json: cannot be read (" + SceneFile(name) + ")";
    log::Error("{}", op->error_);
    return op;
  }
  op->builder_ = std::make_unique<SceneBuilder>(engine_, name + ".json", SceneFile(name));
  if (!op->builder_->Parse(text)) {
    op->failed_ = op->done_ = true;
    op->error_ = op->builder_->error();
    op->builder_.reset();
    log::Error("{}", op->error_);
    return op;
  }
  async_.push_back(op);
  return op;
}

void SceneManager::StepAsync() {
  // Build a slice of each pending scene per frame; the running scene keeps playing.
  constexpr int kRootsPerFrame = 64;
  for (auto& op : async_) {
    if (op->done_ || !op->builder_) continue;
    const bool built = op->builder_->Step(kRootsPerFrame);
    if (op->builder_->failed()) {
      op->failed_ = op->done_ = true;
      op->error_ = op->builder_->error();
      op->builder_.reset();
      log::Error("{}", op->error_);
      continue;
    }
    op->progress_ = 0.9f * op->builder_->progress();
    if (built) op->progress_ = 0.9f;
  }
}

void SceneManager::ApplyPending() {
  // Between frames: finished asynchronous loads activate, then a requested load runs.
  std::vector<std::shared_ptr<SceneOperation>> ops;
  ops.swap(async_);
  for (auto& op : ops) {
    if (op->done_) continue;
    if (op->progress_ >= 0.9f && op->builder_) {
      Activate(*op->builder_);
      op->builder_.reset();
      op->progress_ = 1.0f;
      op->done_ = true;
    } else {
      async_.push_back(op);
    }
  }
  if (!pendingLoad_.empty()) {
    std::string name;
    name.swap(pendingLoad_);
    LoadSceneNow(name);
  }
}

bool SceneManager::UnloadScene(const std::string& name) {
  if (!active_ || active_->name() != name) return false;
  if (activating_) {
    log::Error("Scene {} cannot be unloaded from its own Awake", name);
    return false;
  }
  for (size_t i = 0; i < engine_.systems_.size(); ++i)
    engine_.systems_[i]->OnSceneUnloading(*active_);
  engine_.DestroyObjectsNow(active_->rootObjects());
  active_.reset();
  return true;
}

WaitPredicate WaitForLoad(const std::shared_ptr<SceneOperation>& op) {
  // Built here, outside any co_await expression: GCC 12 destroys by-value captures of a
  // lambda written inside one twice.
  return WaitUntil([op] { return !op || op->isDone(); });
}

}  // namespace hush
