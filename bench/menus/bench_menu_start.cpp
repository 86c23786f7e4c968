// The main menu as a player first meets it, drawn at 1280x720 on the offscreen driver
// (llvmpipe), started as the game starts it (window, renderer, then the scene).
//   BM_FirstMenuFrame/returning: from the engine's creation to the first menu frame finished
//     drawing, each run in a fresh child process (nothing derived or compiled yet). returning:0
//     is a new player (empty data folder), 1 a returning one (the salt, settings and consent
//     records of an earlier run). Goal: <= 150 ms for both, with LP_NUM_THREADS=2 on 2 cores.
//   BM_MainMenuDrawnFrame: one whole windowed frame of the start panel, drawn.
//     Goal: >= 90 fps with LP_NUM_THREADS=2.

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/Modules.h"
#include "app/Windowed.h"
#include "core/Settings.h"
#include "platform/base/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Button.h"

namespace hush {
namespace {

constexpr float kDt = 1.0f / 60;

EngineConfig Config(const std::string& dataDir) {
  EngineConfig c;
  c.headless = false;
  c.dataDir = dataDir;
  c.contentDir = HUSH_CONTENT_DIR;
  return c;
}

// The game's own start: the engine, the types, the settings' early set-up, the window and the
// menu scene. False with the benchmark skipped when the window or scene cannot be had.
bool StartGame(Engine& engine, WindowedGame& game) {
  RegisterAllTypes(engine.types());
  Settings::OnRuntimeMethodBeforeSceneLoad(engine);
  WindowedOptions wo;
  wo.offscreen = true;
  std::string error;
  return game.Start(wo, "MainMenu", "", error) == 0;
}

void Click(Engine& engine, const char* path) {
  if (GameObject* o = engine.FindPath(path))
    if (Button* b = o->GetComponent<Button>()) b->Click();
}

// The consent question answered and the brightness left as it is: the start panel shows.
void AnswerConsent(Engine& engine, WindowedGame& game) {
  Click(engine, "/Settings/Canvas/Box/Agree");
  for (int i = 0; i < 5; ++i) game.Step(kDt);
  Click(engine, "/Menu/Canvas/BrightnessMenu/Buttons/Done");
}

// Runs `body` in a child process and returns the number it writes back; -1 when it fails.
template <typename F>
double InChild(F body) {
  int fd[2];
  if (pipe(fd) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fd[0]);
    const double v = body();
    const ssize_t ignored = write(fd[1], &v, sizeof v);
    (void)ignored;
    _exit(0);
  }
  close(fd[1]);
  double v = -1;
  if (pid < 0 || read(fd[0], &v, sizeof v) != static_cast<ssize_t>(sizeof v)) v = -1;
  close(fd[0]);
  if (pid > 0) waitpid(pid, nullptr, 0);
  return v;
}

// A data folder as a player leaves it after a first visit to the menu.
bool MakeReturningPlayer(const std::string& dir) {
  return InChild([&dir] {
           Engine engine(Config(dir));
           WindowedGame game(engine);
           if (!StartGame(engine, game)) return -1.0;
           game.Step(kDt);
           AnswerConsent(engine, game);
           for (int i = 0; i < 5; ++i) game.Step(kDt);
           engine.SendApplicationQuit();
           return 0.0;
         }) == 0.0;
}

void BM_FirstMenuFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);  // no sound card here: no time lost looking for one
  log::SetConsole(false);
  const bool returning = state.range(0) != 0;
  const std::string base = "/tmp/hush-bench-menu-start";
  const std::string ready = base + "/returning";
  std::error_code ignored;
  std::filesystem::remove_all(base, ignored);
  if (returning && !MakeReturningPlayer(ready)) {
    state.SkipWithError("the first visit to the menu failed");
    return;
  }
  int run = 0;
  for (auto _ : state) {
    const std::string dir = base + "/run" + std::to_string(run++);
    if (returning) std::filesystem::copy(ready, dir, std::filesystem::copy_options::recursive);
    const double ms = InChild([&dir] {
      const auto start = std::chrono::steady_clock::now();
      Engine engine(Config(dir));
      WindowedGame game(engine);
      if (!StartGame(engine, game)) return -1.0;
      game.Step(kDt);
      engine.System<RenderSystem>().WaitForGpu();
      return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
          .count();
    });
    if (ms < 0) {
      state.SkipWithError("the menu did not start");
      return;
    }
    state.SetIterationTime(ms / 1000);
  }
  std::filesystem::remove_all(base, ignored);
}
BENCHMARK(BM_FirstMenuFrame)
    ->ArgName("returning")
    ->DenseRange(0, 1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

void BM_MainMenuDrawnFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  log::SetConsole(false);
  const std::string dir = "/tmp/hush-bench-menu-drawn";
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  Engine engine(Config(dir));
  WindowedGame game(engine);
  if (!StartGame(engine, game)) {
    state.SkipWithError("the menu did not start");
    return;
  }
  game.Step(kDt);
  AnswerConsent(engine, game);
  for (int i = 0; i < 30; ++i) game.Step(kDt);
  RenderSystem& render = engine.System<RenderSystem>();
  render.WaitForGpu();
  for (auto _ : state) {
    game.Step(kDt);
    render.WaitForGpu();
  }
  if (const char* shots = std::getenv("HUSH_BENCH_SHOT"))
    render.Screenshot(std::string(shots) + "/main_menu.png");
  state.counters["drawCalls"] = render.drawCalls();
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MainMenuDrawnFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(120);

}  // namespace
}  // namespace hush

BENCHMARK_MAIN();
