// The main menu as it waits for the player: one whole headless frame of the shipped scene
// (canvas layout of ~190 objects, pointer routing with the mouse moving over the buttons, the
// keyboard navigator, the menu's own update, camera animation), and the canvas pass alone.
// Goal: at most 50 us per frame.

#include <benchmark/benchmark.h>

#include "app/Modules.h"
#include "platform/base/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

namespace {

using namespace hush;

// A menu scene on screen, the consent already answered.
void OpenMenu(Engine& engine) {
  log::SetConsole(false);
  RegisterAllTypes(engine.types());
  engine.scenes().LoadSceneNow("MainMenu");
  engine.Frame(1.0f / 60);
  if (GameObject* agree = engine.FindPath("/Settings/Canvas/Box/Agree"))
    if (Button* b = agree->GetComponent<Button>()) b->Click();
  for (int i = 0; i < 10; ++i) engine.Frame(1.0f / 60);
}

EngineConfig Config() {
  EngineConfig c;
  c.dataDir = "/tmp/hush-bench-menus";
  return c;
}

void BM_MainMenuFrame(benchmark::State& state) {
  Engine engine(Config());
  OpenMenu(engine);
  InputSystem& in = engine.System<InputSystem>();
  int64_t n = 0;
  for (auto _ : state) {
    ++n;
    in.InjectMousePosition(Vec2(400.0f + static_cast<float>(n % 480), 300.0f));
    engine.Frame(1.0f / 60);
  }
  state.counters["uiElements"] = engine.System<UiSystem>().elementCount();
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

void BM_MainMenuCanvasPass(benchmark::State& state) {
  Engine engine(Config());
  OpenMenu(engine);
  UiSystem& ui = engine.System<UiSystem>();
  InputSystem& in = engine.System<InputSystem>();
  int64_t n = 0;
  for (auto _ : state) {
    ++n;
    in.InjectMousePosition(Vec2(400.0f + static_cast<float>(n % 480), 300.0f));
    in.OnFrameBegin();
    ui.OnFrameBegin();
  }
}
BENCHMARK(BM_MainMenuCanvasPass)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
