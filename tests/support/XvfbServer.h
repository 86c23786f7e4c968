#pragma once
// An X server of a test's own: Xvfb on a display number it picks itself, so tests running at
// the same time never meet on one display. What it says on stderr is dropped.

#include <sys/types.h>

#include <string>

namespace hush::test {

class XvfbServer {
 public:
  /// Starts Xvfb with one screen of `width` x `height` pixels (24-bit) and waits until it
  /// takes connections; running() tells whether it did.
  XvfbServer(int width, int height);
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  /// Xvfb is on PATH.
  static bool Available();
  /// It started and took a display.
  bool running() const { return !display_.empty(); }
  /// ":N", for DISPLAY; "" when it did not start.
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

}  // namespace hush::test
