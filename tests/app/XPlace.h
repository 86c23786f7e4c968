#pragma once
// Where an SDL window really is on its X server's screen (Xlib stays in XPlace.cpp: its
// macros clash with ordinary names).

struct SDL_Window;

namespace hush::test {

struct XPlace {
  int x = -1, y = -1, width = 0, height = 0;  // pixels on the root window
};

/// The X window's position and size; x = y = -1 when the window is not an X11 window.
XPlace WhereIs(SDL_Window* window);

}  // namespace hush::test
