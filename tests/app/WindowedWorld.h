#pragma once
// The windowed front end in a test: every module's types, a data folder of its own, and
// device events pushed into SDL's queue, so they arrive exactly as a player's would.

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/Modules.h"
#include "app/Windowed.h"
#include "platform/render/Image.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/DisplaySettings.h"
#include "platform/scene/Engine.h"

namespace hush::test {

class WindowedWorld {
 public:
  WindowedWorld() : engine_(Config()), game_(engine_) { RegisterAllTypes(engine_.types()); }
  ~WindowedWorld() {
    std::error_code ec;
    std::filesystem::remove_all(engine_.config().dataDir, ec);
  }

  Engine& engine() { return engine_; }
  Engine* operator->() { return &engine_; }
  WindowedGame& game() { return game_; }

  /// Starts the game as main() does; fails the test when it does not start.
  bool Start(const WindowedOptions& options, const std::string& scene,
             const std::string& sceneFile = {}) {
    std::string error;
    const int status = game_.Start(options, scene, sceneFile, error);
    EXPECT_EQ(status, 0) << error;
    return status == 0;
  }
  /// Runs n frames of 1/60 s; false once the game has quit.
  bool Frames(int n) {
    bool running = true;
    for (int i = 0; i < n && running; ++i) running = game_.Step(1.0f / 60.0f);
    return running;
  }
  /// A key going down or up, as the keyboard reports it.
  static void Key(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
  }
  /// The left mouse button going down or up.
  static void LeftButton(bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
  }
  /// The mouse moving `dx` pixels to the right.
  static void MouseMotion(int dx) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 100 + dx;
    e.motion.y = 100;
    e.motion.xrel = dx;
    SDL_PushEvent(&e);
  }
  /// The last picture the renderer made (before it is scaled to the window).
  Image Picture() {
    Image img;
    EXPECT_TRUE(engine_.System<RenderSystem>().ReadPixels(img));
    return img;
  }
  DisplaySettings& display() { return engine_.System<DisplaySettings>(); }

 private:
  static EngineConfig Config() {
    static int counter = 0;
    EngineConfig c;
    c.headless = true;  // no sound device; the window is real
    c.contentDir = HUSH_CONTENT_DIR;
    c.dataDir = (std::filesystem::path(::testing::TempDir()) /
                 ("hush-windowed-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                    .string();
    std::filesystem::create_directories(c.dataDir);
    return c;
  }

  Engine engine_;
  WindowedGame game_;
};

/// A scene with a camera and a settings object at graphics level `graphics`.
inline std::string SettingsScene(int graphics) {
  return R"({"scene": "GraphicsProbe", "objects": [
    {"name": "Settings", "tag": "Settings", "components": [{"type": "Settings", "graphics": )" +
         std::to_string(graphics) + R"(}]},
    {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]}]})";
}

}  // namespace hush::test
