/*
 * Reads a window's geometry from the X server, through the display connection that SDL already
 * holds.
 */
#include "XPlace.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace hush::test {

XPlace WhereIs(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL needs the version filled in before the call below.
  SDL_VERSION(&info.version);
  XPlace p;
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return p;
  Display* d = info.info.x11.display;
  // Lets queued moves and resizes reach the server before its answer is read.
  XSync(d, False);
  XWindowAttributes a;
  XGetWindowAttributes(d, info.info.x11.window, &a);
  ::Window child;
  XTranslateCoordinates(d, info.info.x11.window, DefaultRootWindow(d), 0, 0, &p.x, &p.y, &child);
  p.width = a.width;
  p.height = a.height;
  return p;
}

}  // namespace hush::test
