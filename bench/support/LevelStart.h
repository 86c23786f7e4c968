#pragma once
// What the level benchmarks share: a headless engine with every game type, a level's scene text
// with the main menu's settings object in front, and the frames until the player wakes.

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Modules.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"

namespace hush::bench {

/// A headless engine on the checkout's content, writing into `dataDir`, emptied first (a
/// settings record left by an earlier run would replace the levels the scene asks for);
/// warnings only.
inline std::unique_ptr<Engine> NewGameEngine(const std::string& dataDir) {
  log::SetLevel(LogLevel::Warning);
  std::error_code ignored;
  std::filesystem::remove_all(dataDir, ignored);
  EngineConfig c;
  c.headless = true;
  c.dataDir = dataDir;
  c.contentDir = HUSH_CONTENT_DIR;
  auto e = std::make_unique<Engine>(c);
  RegisterAllTypes(e->types());
  return e;
}

/// Puts the settings object the main menu leaves (a new game at `worldSize`, graphics level
/// `graphics`) first in `scene`. The object applies its level as it wakes, so this, not the
/// display, is where a benchmark chooses the quality.
inline void PrependSettings(nlohmann::json& scene, int worldSize, int graphics = 1) {
  nlohmann::json settings = {{"name", "Settings"}, {"tag", "Settings"}};
  settings["components"] = nlohmann::json::array(
      {{{"type", "Settings"}, {"worldsize", worldSize}, {"graphics", graphics}}});
  scene["objects"].insert(scene["objects"].begin(), settings);
}

/// The stage flow's start-up has switched the player's occlusion volume on.
inline bool PlayerStarted(Engine& e) {
  GameObject* v = e.FindPath("/Player/OcclusionVolume");
  return v && v->activeSelf();
}

/// Loads `text` (labelled `label`) and steps frames of `dt` until the player has started, at
/// most `maxFrames`; the number of frames stepped.
inline int LoadUntilStarted(Engine& e, const std::string& text, const std::string& label,
                            int maxFrames, float dt) {
  e.scenes().LoadSceneText(text, label);
  int frames = 0;
  while (!PlayerStarted(e) && frames < maxFrames) {
    e.Frame(dt);
    ++frames;
  }
  return frames;
}

}  // namespace hush::bench
