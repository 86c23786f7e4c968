#include "app/Windowed.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/scene/Engine.h"

namespace hush {

bool WindowingAvailable() {
  return true;
}

int RunWindowed(Engine& engine, const WindowedOptions& options) {
  WindowOptions wo;
  wo.width = std::max(64, options.width);
  wo.height = std::max(64, options.height);
  wo.fullscreen = options.fullscreen;
  std::string error;
  auto window = Window::Open(wo, error);
  if (!window) {
    std::fprintf(stderr, "hush: %s\n", error.c_str());
    return 2;
  }
  RenderSystem& render = engine.System<RenderSystem>();
  if (!render.AttachWindow(std::move(window), error)) {
    std::fprintf(stderr, "hush: %s\n", error.c_str());
    return 2;
  }
  InputSystem& input = engine.System<InputSystem>();
  if (!input.AttachDevices(error)) {
    std::fprintf(stderr, "hush: %s\n", error.c_str());
    return 2;
  }

  // Vsync paces the loop at the display's rate; the clock measures what each frame took.
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  while (!engine.quitRequested()) {
    const auto now = Clock::now();
    const float dt = std::chrono::duration<float>(now - last).count();
    last = now;
    engine.Frame(std::clamp(dt, 1e-4f, 0.25f));
    render.Present();
  }
  engine.SendApplicationQuit();
  return 0;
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
