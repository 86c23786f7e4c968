#include "app/Windowed.h"

// Stand-in until the renderer lands: no window, no screenshots.

namespace hush {

bool WindowingAvailable() { return false; }

int RunWindowed(Engine& /*engine*/, const WindowedOptions& /*options*/) { return 2; }

bool AttachOffscreenRenderer(Engine& /*engine*/, int /*width*/, int /*height*/, std::string& error) {
  error = "rendering is not built into this binary yet";
  return false;
}

bool TakeScreenshot(Engine& /*engine*/, const std::string& /*path*/) { return false; }

}  // namespace hush
