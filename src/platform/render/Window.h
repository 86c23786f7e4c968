#pragma once
// The SDL window and its OpenGL 3.3 core context. Offscreen windows use SDL's offscreen video
// driver (EGL on Mesa), so headless runs render with the same code as the desktop.

#include <memory>
#include <string>

struct SDL_Window;

namespace hush {

struct WindowOptions {
  /// Pixels; limit: >= 1.
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  /// No visible window: SDL's offscreen driver.
  bool offscreen = false;
  /// Swap at the display's refresh rate (when the driver can).
  bool vsync = true;
  std::string title = "Hush";
};

class Window {
 public:
  /// Opens the window and makes its GL context current, with the GL functions loaded; null
  /// with `error` set on failure. A visible window needs a display: when SDL can reach none,
  /// `error` begins "no display found".
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Size of the default framebuffer in pixels.
  void DrawableSize(int& width, int& height) const;
  bool offscreen() const { return offscreen_; }
  bool fullscreen() const { return fullscreen_; }
  /// Swaps wait for the display's refresh (on) or not; a headset that paces the frames turns
  /// it off so the window's refresh does not hold them back.
  void SetVsync(bool on);
  /// Shows the frame just drawn.
  void Swap();
  /// Refresh rate of the window's display in Hz (60 when unknown).
  int refreshRate() const;
  SDL_Window* handle() const { return window_; }

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool offscreen_ = false;
  bool fullscreen_ = false;
  bool videoInit_ = false;
};

}  // namespace hush
