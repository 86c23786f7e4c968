#pragma once
// A desktop of the test's own: an Xvfb server on a free display, and a person at it who moves
// the pointer, clicks and types through XTest, so a program on that display gets real X input
// events. Xlib stays in XDesktop.cpp: its macros clash with ordinary names.

#include <memory>
#include <string>

#include "XvfbServer.h"

namespace hush {
struct Image;
}

namespace hush::test {

class XDesktop {
 public:
  /// Starts Xvfb with one screen of `width` x `height` pixels (24-bit) and connects to it.
  XDesktop(int width, int height);
  ~XDesktop();
  XDesktop(const XDesktop&) = delete;
  XDesktop& operator=(const XDesktop&) = delete;

  /// Xvfb is on PATH.
  static bool Available();
  /// The server runs and takes input ("" when it does); else why not.
  const std::string& error() const { return error_; }
  /// ":N", for DISPLAY.
  const std::string& display() const { return server_.display(); }

  /// A window straight below the root with this size, mapped; false when none is yet.
  bool FindWindow(int width, int height, int& x, int& y);
  /// The pointer to (x, y) on the screen. Only for a free pointer: XTest's pointer device calls
  /// itself relative, so a program reading raw motion (SDL with the mouse captured) takes the
  /// screen position itself for a motion of that many pixels.
  void MoveTo(int x, int y);
  /// The pointer moved by (dx, dy) pixels, in steps of at most `step` pixels `stepMs` apart,
  /// as a hand moving a mouse; a captured mouse reads exactly these pixels.
  void MoveBy(int dx, int dy, int step = 10, int stepMs = 8);
  /// The left button pressed and let go.
  void Click();
  /// A key by its X keysym name ("w", "Escape", "Return"), pressed or let go.
  void Key(const char* keysym, bool down);
  /// The whole screen as a PNG, and in `picture` when given; false when it cannot be read or
  /// written.
  bool Screenshot(const std::string& path, Image* picture = nullptr);

 private:
  struct Connection;
  void Flush();

  XvfbServer server_;
  std::unique_ptr<Connection> x_;
  std::string error_;
};

}  // namespace hush::test
