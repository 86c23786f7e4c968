#pragma once
// The windowed front end, and the offscreen renderer the headless runner uses for screenshots.

#include <string>

namespace hush {

class Engine;

struct WindowedOptions {
  int width = 1280;  // pixels, limit: >= 64
  int height = 720;  // pixels, limit: >= 64
  /// The whole screen; the game itself never changes the window's mode.
  bool fullscreen = false;
  /// Draw into SDL's offscreen surface instead of a visible window (tests).
  bool offscreen = false;
};

/// The game in a window. Open it before the first scene loads, so the scene sees the window's
/// real size. Until the game has its own menus, the front end owns two keys: a left click in
/// the window captures the mouse (the view turns only while it is captured), and Escape
/// releases a captured mouse or else leaves the game.
class WindowedGame {
 public:
  explicit WindowedGame(Engine& engine);

  /// Opens the window, attaches the renderer and the input devices, then loads the first
  /// scene: `sceneFile` when given, else the scene `scene`. Returns 0, or the exit status with
  /// `error` set: 2 when no window opens (`error` begins "no display found" when there is no
  /// screen to show one on), 3 when the scene cannot be loaded.
  int Start(const WindowedOptions& options, const std::string& scene, const std::string& sceneFile,
            std::string& error);
  /// Runs one frame that took `realSeconds` and shows it; false once the game has quit.
  bool Step(float realSeconds);
  /// Runs frames, paced at the display's refresh rate, until the game quits; returns the
  /// process exit status.
  int Run();

 private:
  Engine& engine_;
  int refreshHz_ = 60;
};

/// Gives a headless engine an offscreen renderer of w x h pixels; false with `error` set.
bool AttachOffscreenRenderer(Engine& engine, int width, int height, std::string& error);
/// Writes the last rendered frame as PNG; false when no renderer is attached or writing fails.
bool TakeScreenshot(Engine& engine, const std::string& path);

}  // namespace hush
