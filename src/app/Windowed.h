#pragma once
// The windowed front end and the offscreen renderer the headless runner uses for screenshots.

#include <string>

namespace hush {

class Engine;

struct WindowedOptions {
  int width = 1280;   // pixels, limit: >= 64
  int height = 720;   // pixels, limit: >= 64
  bool fullscreen = false;
};

/// True when this build can open a window.
bool WindowingAvailable();
/// Opens the window and runs the frame loop until it closes or the game quits; returns the
/// process exit status.
int RunWindowed(Engine& engine, const WindowedOptions& options);
/// Gives a headless engine an offscreen renderer of w x h pixels; false with `error` set.
bool AttachOffscreenRenderer(Engine& engine, int width, int height, std::string& error);
/// Writes the last rendered frame as PNG; false when no renderer is attached or writing fails.
bool TakeScreenshot(Engine& engine, const std::string& path);

}  // namespace hush
