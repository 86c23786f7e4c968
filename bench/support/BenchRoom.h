#pragma once
// What the interaction benchmarks share: a small room around the game's player, loaded into a
// headless engine with every game type and run a few frames until it has settled.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/Modules.h"
#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"

namespace hush::bench {

/// The player, from the game's template at (0, 1, 0), as one object of a room.
inline constexpr const char* kRoomPlayer =
    R"({"name": "Player", "template": "player", "position": [0, 1, 0]})";
/// Where the player's camera is below the scene root.
inline constexpr const char* kRoomCamera = "/Player/Body/Head/Eyes/Camera";

/// Scene text `name`: the game manager at stage 1, the "Objects" holder, then `objects` (JSON
/// objects, each comma-led).
inline std::string RoomScene(const std::string& name, const std::string& objects) {
  return R"({"scene": ")" + name + R"(", "objects": [
    {"name": "Management", "tag": "Management", "components": [{"type": "Management", "Stage": 1}]},
    {"name": "Objects", "tag": "Objects"})" +
         objects + "]}";
}

/// An engine with `scene` loaded and five frames of 0.02 s run, the console log off; null, with
/// the benchmark skipped, when the scene is refused.
inline std::unique_ptr<Engine> OpenRoom(benchmark::State& state, const std::string& scene) {
  log::SetConsole(false);
  auto engine = std::make_unique<Engine>();
  RegisterAllTypes(engine->types());
  if (!engine->scenes().LoadSceneText(scene, "bench").ok) {
    state.SkipWithError("room did not load");
    return nullptr;
  }
  for (int i = 0; i < 5; ++i) engine->Frame(0.02f);
  return engine;
}

}  // namespace hush::bench
