#include "app/Windowed.h"

#include <algorithm>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "app/FramePacer.h"
#include "core/Settings.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/vr/VrRuntime.h"

#ifdef __EMSCRIPTEN__
namespace {
// The time the frames took to run and draw (not the wait for the next animation frame).
double webFrameMs = 0;
int webFrames = 0;
}  // namespace

// The page's measurement: the mean milliseconds of the frames since the last call.
extern "C" EMSCRIPTEN_KEEPALIVE double hush_frame_ms() {
  const double mean = webFrames ? webFrameMs / webFrames : 0;
  webFrameMs = 0;
  webFrames = 0;
  return mean;
}
#endif

namespace hush {

WindowedGame::WindowedGame(Engine& engine) : engine_(engine) {}

int WindowedGame::Start(const WindowedOptions& options, const std::string& scene,
                        const std::string& sceneFile, std::string& error) {
  WindowOptions wo;
  wo.width = std::max(64, options.width);
  wo.height = std::max(64, options.height);
  wo.fullscreen = options.fullscreen;
  wo.offscreen = options.offscreen;
  auto window = Window::Open(wo, error);
  if (!window) return 2;
  refreshHz_ = window->refreshRate();
  if (!engine_.System<RenderSystem>().AttachWindow(std::move(window), error)) return 2;
  if (!engine_.System<InputSystem>().AttachDevices(error)) return 2;
  // Only now: the first scene's settings object measures the screen when it is created.
  const LoadResult loaded = sceneFile.empty() ? engine_.scenes().LoadSceneNow(scene)
                                              : engine_.scenes().LoadSceneFile(sceneFile);
  if (!loaded.ok) {
    error = loaded.error;
    return 3;
  }
  return 0;
}

bool WindowedGame::Step(float realSeconds) {
  InputSystem& input = engine_.System<InputSystem>();
  // Whether Escape finds the mouse captured is decided before the frame: a scene's own
  // handler may release it during the frame, and that press must not leave the game as well.
  const bool wasCaptured = input.cursorLocked();
  engine_.Frame(std::clamp(realSeconds, 1e-4f, 0.25f));
  // The game's own scenes (those with the live settings object) handle Escape and the mouse
  // themselves: a menu goes back a panel on Escape, a level pauses, and a click on a menu
  // button must land where the pointer is instead of capturing it. Bare scenes get these.
  const bool gameHandlesInput = Settings::Instance(engine_) != nullptr;
  if (input.GetKeyDown(KeyCode::Escape)) {
    if (wasCaptured) {
      input.SetCursorLocked(false);
    } else if (!gameHandlesInput) {
      engine_.Quit();
    }
  } else if (input.GetMouseButtonDown(0) && !input.cursorLocked() && !gameHandlesInput) {
    input.SetCursorLocked(true);
  }
  engine_.System<RenderSystem>().Present();
  return !engine_.quitRequested();
}

int WindowedGame::Run() {
#ifdef __EMSCRIPTEN__
  // The browser paces frames itself: each animation frame runs one step. The page keeps the
  // engine alive (main never returns), so the step reaches it through the game.
  static WindowedGame* game = nullptr;
  static double last = 0;
  game = this;
  last = emscripten_get_now();
  emscripten_set_main_loop(
      [] {
        const double now = emscripten_get_now();
        const float dt = static_cast<float>((now - last) / 1000.0);
        last = now;
        static bool shown = false;
        const bool running = game->Step(dt);
        webFrameMs += emscripten_get_now() - now;
        ++webFrames;
        if (!shown) {
          shown = true;
          // The page's tests and its load-time measurement wait for this line.
          EM_ASM(console.log('hush: first frame at ' + performance.now().toFixed(0) + ' ms'););
        }
        if (!running) {
          emscripten_cancel_main_loop();
          EM_ASM(if (Module.hushQuit) Module.hushQuit(););
        }
      },
      0, true);
  return 0;
#else
  const FramePacer pacer(refreshHz_);
  using Clock = FramePacer::Clock;
  auto last = Clock::now();
  bool running = true;
  while (running) {
    const auto start = Clock::now();
    const float dt = std::chrono::duration<float>(start - last).count();
    last = start;
    running = Step(dt);
    // With working vsync the swap already waited for the display; a headset waits itself.
    if (running && !engine_.System<VrRuntime>().pacedByHeadset()) pacer.Pace(start);
  }
  return 0;
#endif
}

bool AttachOffscreenRenderer(Engine& engine, int width, int height, std::string& error) {
  if (width < 16 || height < 16 || width > 8192 || height > 8192) {
    error = "screenshot size " + std::to_string(width) + "x" + std::to_string(height) +
            " is out of range";
    return false;
  }
  return engine.System<RenderSystem>().OpenOffscreen(width, height, error);
}

bool TakeScreenshot(Engine& engine, const std::string& path) {
  RenderSystem* render = engine.FindSystem<RenderSystem>();
  return render && render->Screenshot(path);
}

}  // namespace hush
