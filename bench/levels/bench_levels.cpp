// The shipped levels as a player meets them: content/scenes/Level_1.json at the MAZE world
// size (3) with seed 7, entered as a new game in the standard control mode.
//   BM_Level1Frame: one headless frame (everything but drawing) with the ghost awake and
//     hunting (stage 2), averaged over her first 30 s after a 5 s start. Goal: <= 0.22 ms on
//     one core.
//   BM_Level1LoadToWake: scene load to the stage flow's start-up (growth, bake, combining,
//     occlusion); the map's deliberate pacing comes after and is not counted. Goal: <= 1 s.
//   BM_Level1DarkRoomFrame/quality: one frame drawn at 1280x720 on the offscreen driver
//     (llvmpipe), standing in the office (candle and a dim lamp, desk, shelves, the window), at
//     the quality level the settings object carries. Goal with LP_NUM_THREADS=2: >= 90 fps at
//     quality 1 and >= 60 fps at every level, <= 50 draw calls. cpuMsPerFrame counts every
//     thread of the process (the rasteriser's too), so it holds still on a busy machine where
//     fps does not.
//   BM_FillCeiling: one unlit full-screen quad at the same size, in the same run: the most the
//     rasteriser can give one frame. DarkRoom's time against this one is the figure that holds
//     on a loaded machine (90 fps is about 0.58 of the ceiling at quality 1).
// HUSH_BENCH_SHOT=DIR writes the drawn frame to DIR/level1_office_q<quality>.png.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "core/Management.h"
#include "core/Settings.h"
#include "platform/base/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/DisplaySettings.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "player/Player.h"
#include "support/LevelStart.h"

namespace hush {
namespace {

constexpr float kDt = 1.0f / 60;
// The simulation frame is timed over a fixed stretch of the hunt (30 s of game time): how
// much happens depends on how long she has hunted, so a run-length chosen by the library
// would measure a different game each time.
constexpr int kHuntFrames = 1800;

// Level_1 with a settings object as the main menu leaves it: a new game at MAZE, at the
// graphics level `graphics`.
std::string LevelText(int graphics = 1) {
  std::ifstream in(std::string(HUSH_CONTENT_DIR) + "/scenes/Level_1.json");
  nlohmann::json scene = nlohmann::json::parse(in);
  for (nlohmann::json& o : scene["objects"]) {
    if (o.value("name", "") != "Management") continue;
    for (nlohmann::json& c : o["components"]) {
      if (c["type"] == "Management") c["_LevelSeed"] = 7;
    }
  }
  bench::PrependSettings(scene, 3, graphics);
  return scene.dump();
}

// CPU time of the whole process, all threads, in milliseconds.
double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

std::unique_ptr<Engine> NewEngine() {
  return bench::NewGameEngine("/tmp/hush-bench-levels");
}

int LoadUntilStarted(Engine& e, const std::string& text) {
  return bench::LoadUntilStarted(e, text, "Level_1.json", 3000, kDt);
}

// Loaded, past the map and the wake-up.
bool Awake(Engine& e, benchmark::State& state, int graphics = 1) {
  if (LoadUntilStarted(e, LevelText(graphics)) >= 3000) {
    state.SkipWithError("the level never started");
    return false;
  }
  for (int i = 0; i < 900; ++i) e.Frame(kDt);
  return true;
}

void BM_Level1LoadToWake(benchmark::State& state) {
  const std::string text = LevelText();
  int frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<Engine> e = NewEngine();
    state.ResumeTiming();
    frames = LoadUntilStarted(*e, text);
    state.PauseTiming();
    e.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_Level1LoadToWake)->Unit(benchmark::kMillisecond);

void BM_Level1Frame(benchmark::State& state) {
  std::unique_ptr<Engine> e = NewEngine();
  if (!Awake(*e, state)) return;
  GameObject* manager = e->FindPath("/Management");
  Management* m = manager ? manager->GetComponent<Management>() : nullptr;
  if (!m) {
    state.SkipWithError("no /Management");
    return;
  }
  // The ghost wakes and hunts; a few seconds for her to get going.
  m->GoToStage(2);
  for (int i = 0; i < 300; ++i) e->Frame(kDt);
  for (auto _ : state) e->Frame(kDt);
  state.counters["stage"] = m->Stage;
  if (GameObject* p = e->FindPath("/Player")) {
    if (Player* pl = p->GetComponent<Player>()) state.counters["hp"] = pl->HP;
  }
  state.counters["gameSeconds"] = e->clock().time();
}
BENCHMARK(BM_Level1Frame)->Unit(benchmark::kMicrosecond)->Iterations(kHuntFrames);

void BM_Level1DarkRoomFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::unique_ptr<Engine> e = NewEngine();
  // The settings object applies its graphics level as it wakes: the level is set there.
  const int quality = static_cast<int>(state.range(0));
  // Waking runs thousands of frames: undrawn, or the slow levels take many minutes.
  if (!Awake(*e, state, quality)) return;
  std::string error;
  RenderSystem& render = e->System<RenderSystem>();
  if (!render.OpenOffscreen(1280, 720, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  // The window came after the settings object: it measures the screen again, as it does
  // when the game starts with one (graphics 0 renders at a reduced resolution).
  if (Settings* s = Settings::Instance(*e)) {
    s->InitialResolution_ = {1280, 720, 60};
    s->InitialResolutionActive = true;
    s->UpdateGraphics();
  }
  if (e->System<DisplaySettings>().qualityLevel() != quality) {
    state.SkipWithError("the quality level did not take");
    return;
  }
  // In the office, by its door, looking in at the desk.
  GameObject* player = e->FindPath("/Player");
  player->transform().SetPosition(Vec3(-2.2f, 1, -14.0f));
  player->transform().SetEulerAngles(Vec3(0, 270, 0));
  for (int i = 0; i < 10; ++i) e->Frame(kDt);
  render.WaitForGpu();
  const double cpuStart = ProcessCpuMs();
  for (auto _ : state) {
    e->Frame(kDt);
    render.WaitForGpu();
  }
  const double cpuMs = ProcessCpuMs() - cpuStart;
  if (const char* dir = std::getenv("HUSH_BENCH_SHOT"))
    render.Screenshot(std::string(dir) + "/level1_office_q" + std::to_string(quality) + ".png");
  state.counters["cpuMsPerFrame"] =
      cpuMs / static_cast<double>(std::max<int64_t>(1, state.iterations()));
  state.counters["drawCalls"] = render.CountDrawCalls();
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// A fixed number of frames: standing in the office starts stage 2, and whether she has come
// into view (41 draw calls against 36) depends on how long the run lasts.
constexpr int kDarkRoomFrames = 120;
BENCHMARK(BM_Level1DarkRoomFrame)
    ->ArgName("quality")
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(kDarkRoomFrames);

void BM_FillCeiling(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  std::unique_ptr<Engine> e = NewEngine();
  std::string error;
  RenderSystem& render = e->System<RenderSystem>();
  if (!render.OpenOffscreen(1280, 720, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  GameObject* cam = e->CreateObject("Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>();
  // A quad one unit ahead, wide enough to cover the view.
  GameObject* quad = e->CreateObject("Quad");
  quad->transform().SetPosition(Vec3(0, 0, 1));
  quad->transform().SetLocalScale(Vec3(8, 8, 1));
  MeshRenderer* r = quad->AddComponent<MeshRenderer>();
  r->mesh = "quad";
  r->material.unlit = true;
  r->material.color = Color(0.2f, 0.2f, 0.2f, 1);
  for (int i = 0; i < 10; ++i) e->Frame(kDt);
  render.WaitForGpu();
  for (auto _ : state) {
    e->Frame(kDt);
    render.WaitForGpu();
  }
  state.counters["drawCalls"] = render.CountDrawCalls();
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FillCeiling)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(kDarkRoomFrames);

}  // namespace
}  // namespace hush

BENCHMARK_MAIN();
