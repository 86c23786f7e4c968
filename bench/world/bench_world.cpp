// Level-world figures, on the Generated scene (content/scenes/Generated.json) with seed 7.
//   BM_GrowToStart/W: scene load to the stage flow's start-up at world size W (0 SMALL ..
//     3 MAZE): growth, finalisation, bake, combining, occlusion set-up; the map's deliberate
//     0.07 s per symbol comes after and is not counted. Goal at MAZE: <= 1 s on one core.
//   BM_BakeGenerated/W: the navigation bake of the grown area alone. Goal at MAZE: <= 150 ms.
//   BM_GeneratedFrame/O: one frame of the grown MAZE level at 1280x720 on the offscreen driver
//     (llvmpipe), with the player standing in the first corridor, occlusion off (0) or on (1).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/base/Log.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/DisplaySettings.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "support/LevelStart.h"
#include "world/ProcedualAreaGenerator.h"

namespace hush {
namespace {

std::string SceneText(int worldSize, bool occlusion) {
  std::ifstream in(std::string(HUSH_CONTENT_DIR) + "/scenes/Generated.json");
  nlohmann::json scene = nlohmann::json::parse(in);
  // The stage flow waits for the generator and draws the map only in the real level.
  scene["scene"] = "Level_1";
  for (nlohmann::json& o : scene["objects"]) {
    if (o["name"] == "Management") o["components"][0]["_LevelSeed"] = 7;
    if (o["name"] == "Level") {
      for (nlohmann::json& c : o["children"]) {
        if (c["name"] == "ProcedualArea_2") c["components"][0]["EnableObjectOcclusion"] = occlusion;
      }
    }
  }
  bench::PrependSettings(scene, worldSize);
  return scene.dump();
}

std::unique_ptr<Engine> NewEngine() {
  return bench::NewGameEngine("/tmp/hush-bench-world");
}

// Frames of 1/60 s until the stage flow started; the number of frames.
int GrowUntilStarted(Engine& e, const std::string& text) {
  return bench::LoadUntilStarted(e, text, "Generated.json", 2000, 1.0f / 60);
}

void BM_GrowToStart(benchmark::State& state) {
  const std::string text = SceneText(static_cast<int>(state.range(0)), true);
  int frames = 0, pieces = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<Engine> e = NewEngine();
    state.ResumeTiming();
    frames = GrowUntilStarted(*e, text);
    state.PauseTiming();
    ProcedualAreaGenerator* g =
        e->FindPath("/Level/ProcedualArea_2")->GetComponent<ProcedualAreaGenerator>();
    pieces = g->Corridors_->childCount() + g->Rooms_->childCount();
    e.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
  state.counters["pieces"] = pieces;
}
BENCHMARK(BM_GrowToStart)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_BakeGenerated(benchmark::State& state) {
  std::unique_ptr<Engine> e = NewEngine();
  GrowUntilStarted(*e, SceneText(static_cast<int>(state.range(0)), true));
  NavMeshSurface* surface = e->FindPath("/Level")->GetComponent<NavMeshSurface>();
  for (auto _ : state) surface->BuildNavMeshNow();
  state.counters["hasData"] = surface->HasData();
}
BENCHMARK(BM_BakeGenerated)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_GeneratedFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::unique_ptr<Engine> e = NewEngine();
  std::string error;
  RenderSystem& render = e->System<RenderSystem>();
  if (!render.OpenOffscreen(1280, 720, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  e->System<DisplaySettings>().SetQualityLevel(1);
  GrowUntilStarted(*e, SceneText(3, state.range(0) != 0));
  // Past the map and the wake-up, standing in the first corridor looking down the level.
  for (int i = 0; i < 300; ++i) e->Frame(1.0f / 60);
  GameObject* player = e->FindPath("/Player");
  player->transform().SetPosition(Vec3(0, 1, 1));
  for (int i = 0; i < 10; ++i) e->Frame(1.0f / 60);
  render.WaitForGpu();
  for (auto _ : state) {
    e->Frame(1.0f / 60);
    render.WaitForGpu();
  }
  if (const char* dir = std::getenv("HUSH_BENCH_SHOT"))
    render.Screenshot(std::string(dir) + "/generated_occlusion_" + std::to_string(state.range(0)) +
                      ".png");
  state.counters["drawCalls"] = render.CountDrawCalls();
}
BENCHMARK(BM_GeneratedFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hush

BENCHMARK_MAIN();
