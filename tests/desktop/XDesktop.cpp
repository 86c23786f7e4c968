/*
 * Owns a private X server and one Xlib connection to it, through which synthetic input goes in and
 * window positions and screen pixels come out. The constructor starts the server, connects and
 * checks for XTest, and stops at the first failure with the reason in `error_`. The other calls
 * use the connection without testing it, so a caller checks `error()` first. Input calls end in
 * `Flush`, so the server has handled an event before the next step runs.
 */
#include "XDesktop.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

#include "platform/render/Image.h"

namespace hush::test {

struct XDesktop::Connection {
  Display* display = nullptr;
  ~Connection() {
    if (display) XCloseDisplay(display);
  }
};

bool XDesktop::Available() {
  return XvfbServer::Available();
}

// An early return leaves `error_` set and the object half built; the destructor still cleans up,
// because `Connection` closes its display just when one was opened.
XDesktop::XDesktop(int width, int height)
    : server_(width, height), x_(std::make_unique<Connection>()) {
  if (!server_.running()) {
    error_ = "Xvfb did not start";
    return;
  }
  x_->display = XOpenDisplay(display().c_str());
  if (!x_->display) {
    error_ = "cannot connect to Xvfb on " + display();
    return;
  }
  int event, base, major, minor;
  if (!XTestQueryExtension(x_->display, &event, &base, &major, &minor)) {
    error_ = "Xvfb on " + display() + " has no XTEST extension";
    return;
  }
  // A pixel moved is a pixel seen, whatever the server's acceleration default.
  XChangePointerControl(x_->display, True, True, 1, 1, 0);
  Flush();
}

XDesktop::~XDesktop() {
  // The connection goes before its server.
  x_.reset();
}

// XSync waits for the server to process what was sent, where XFlush would merely send it. False
// keeps queued events.
void XDesktop::Flush() {
  XSync(x_->display, False);
}

// Looks at direct children of the root, so a window reparented into a frame is not found. `x` and
// `y` get the window's inner top-left corner in screen pixels and keep their old values when
// nothing matches.
bool XDesktop::FindWindow(int width, int height, int& x, int& y) {
  Display* d = x_->display;
  ::Window root = DefaultRootWindow(d), parent, *children = nullptr;
  unsigned int n = 0;
  if (!XQueryTree(d, root, &root, &parent, &children, &n)) return false;
  bool found = false;
  for (unsigned int i = 0; i < n && !found; ++i) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable) continue;
    if (a.width != width || a.height != height) continue;
    ::Window child;
    XTranslateCoordinates(d, children[i], root, 0, 0, &x, &y, &child);
    found = true;
  }
  if (children) XFree(children);
  return found;
}

void XDesktop::MoveTo(int x, int y) {
  XTestFakeMotionEvent(x_->display, DefaultScreen(x_->display), x, y, CurrentTime);
  Flush();
}

void XDesktop::MoveBy(int dx, int dy, int step, int stepMs) {
  // A step of 0 would never shrink the remainder, and the loop would not end.
  step = std::max(1, step);
  while (dx != 0 || dy != 0) {
    // Each axis is clamped by itself: (25, -4) with step 10 goes out as (10, -4), (10, 0), (5, 0).
    const int sx = std::clamp(dx, -step, step), sy = std::clamp(dy, -step, step);
    XTestFakeRelativeMotionEvent(x_->display, sx, sy, CurrentTime);
    Flush();
    dx -= sx;
    dy -= sy;
    std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
  }
}

void XDesktop::Click() {
  XTestFakeButtonEvent(x_->display, 1, True, CurrentTime);
  Flush();
  // Held for a few of the game's frames, as a finger would.
  std::this_thread::sleep_for(std::chrono::milliseconds(80));
  XTestFakeButtonEvent(x_->display, 1, False, CurrentTime);
  Flush();
}

void XDesktop::Key(const char* keysym, bool down) {
  const ::KeyCode code = XKeysymToKeycode(x_->display, XStringToKeysym(keysym));
  // An unknown name or a key missing from the keyboard map gives code 0, and the call does
  // nothing.
  if (code == 0) return;
  XTestFakeKeyEvent(x_->display, code, down ? True : False, CurrentTime);
  Flush();
}

bool XDesktop::Screenshot(const std::string& path, Image* picture) {
  Display* d = x_->display;
  const int w = DisplayWidth(d, DefaultScreen(d)), h = DisplayHeight(d, DefaultScreen(d));
  XImage* xi = XGetImage(d, DefaultRootWindow(d), 0, 0, static_cast<unsigned>(w),
                         static_cast<unsigned>(h), AllPlanes, ZPixmap);
  if (!xi) return false;
  Image img;
  img.Resize(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const unsigned long p = XGetPixel(xi, x, y);
      uint8_t* o = img.pixel(x, y);
      // The fixed shifts rely on a 24-bit visual with red in the top byte: 0x336699 becomes 0x33,
      // 0x66, 0x99.
      o[0] = static_cast<uint8_t>((p & xi->red_mask) >> 16);
      o[1] = static_cast<uint8_t>((p & xi->green_mask) >> 8);
      o[2] = static_cast<uint8_t>(p & xi->blue_mask);
      o[3] = 255;
    }
  }
  XDestroyImage(xi);
  const bool written = WritePng(path, img);
  // Moved out after the PNG is written, since the move empties `img`. The caller gets the picture
  // even when writing failed.
  if (picture) *picture = std::move(img);
  return written;
}

}  // namespace hush::test
