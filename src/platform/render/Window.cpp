#include "platform/render/Window.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/render/Gl.h"

namespace hush {

namespace {

bool ShowsOnAScreen(const char* driver) {
  return driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0 &&
         std::strcmp(driver, "evdev") != 0;
}

std::string NoDisplayMessage(const std::string& why) {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return std::string("no display found (DISPLAY=") + (x11 ? x11 : "unset") +
         ", WAYLAND_DISPLAY=" + (wayland ? wayland : "unset") + ": " + why + ")";
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& o, std::string& error) {
  std::unique_ptr<Window> w(new Window());
#ifdef __EMSCRIPTEN__
  // The page's canvas is the only display there is.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "emscripten");
  if (false) {
#else
  if (!o.offscreen && !std::getenv("SDL_VIDEODRIVER")) {
#endif
    // Only the drivers that show something, for the display the environment names.
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland && *wayland ? "wayland,x11" : "x11");
  }
  if (o.offscreen) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Keeps 4.x features from creeping into shaders written for 3.3.
    setenv("MESA_GL_VERSION_OVERRIDE", "3.3", 0);
    setenv("MESA_GLSL_VERSION_OVERRIDE", "330", 0);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = o.offscreen ? std::string("cannot start SDL video: ") + SDL_GetError()
                        : NoDisplayMessage(SDL_GetError());
    return nullptr;
  }
  w->videoInit_ = true;
  if (!o.offscreen && !ShowsOnAScreen(SDL_GetCurrentVideoDriver())) {
    // SDL falls back to its invisible drivers when it cannot reach a display; a game nobody
    // can see would only burn the CPU.
    error = NoDisplayMessage(std::string("SDL fell back to its \"") + SDL_GetCurrentVideoDriver() +
                             "\" driver");
    return nullptr;
  }
#ifdef __EMSCRIPTEN__
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL;
  if (!o.offscreen) flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, width = o.width, height = o.height;
  SDL_Rect screen;
  if (o.fullscreen && SDL_GetDisplayBounds(0, &screen) == 0) {
    // Without a window manager nobody moves a centred window to the corner when it goes full
    // screen: it must start there, at the screen's size.
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    x = screen.x;
    y = screen.y;
    width = screen.w;
    height = screen.h;
  } else if (o.fullscreen) {
    flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  }
  w->window_ = SDL_CreateWindow(o.title.c_str(), x, y, width, height, flags);
  if (!w->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    error = std::string("cannot create an OpenGL 3.3 context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
#ifndef __EMSCRIPTEN__
  if (!gladLoadGL(reinterpret_cast<GLADloadfunc>(SDL_GL_GetProcAddress))) {
    error = "cannot load the OpenGL functions";
    return nullptr;
  }
#endif
  if (!o.offscreen) SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
  w->offscreen_ = o.offscreen;
  w->fullscreen_ = o.fullscreen;
  return w;
}

Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::DrawableSize(int& width, int& height) const {
  SDL_GL_GetDrawableSize(window_, &width, &height);
  if (width <= 0 || height <= 0) SDL_GetWindowSize(window_, &width, &height);
}

void Window::SetVsync(bool on) {
  if (!offscreen_) SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void Window::Swap() {
  if (!offscreen_) SDL_GL_SwapWindow(window_);
}

int Window::refreshRate() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
    return mode.refresh_rate;
  }
  return 60;
}

}  // namespace hush
