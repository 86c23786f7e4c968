#pragma once
// What the game asked of the display: render-quality preset, resolution, sleep timeout.
// The renderer reads it each frame; headless runs only record it.

#include "platform/scene/EngineSystem.h"

namespace hush {

class DisplaySettings : public EngineSystem {
 public:
  explicit DisplaySettings(Engine& e) : EngineSystem(e) {}

  /// Render-quality preset 0 (lowest) .. 4 (ultra).
  int qualityLevel() const { return quality_; }
  /// Clamped to 0..4.
  void SetQualityLevel(int level) { quality_ = level < 0 ? 0 : level > 4 ? 4 : level; }

  /// The display's own size in pixels (the window or offscreen surface).
  int nativeWidth() const { return nativeWidth_; }
  int nativeHeight() const { return nativeHeight_; }
  void SetNativeSize(int w, int h) {
    nativeWidth_ = w;
    nativeHeight_ = h;
    if (width_ == 0) width_ = w, height_ = h;
  }
  /// The resolution the game renders at, in pixels.
  int width() const { return width_; }
  int height() const { return height_; }
  bool fullscreen() const { return fullscreen_; }
  void SetResolution(int w, int h, bool fullscreen) {
    width_ = w;
    height_ = h;
    fullscreen_ = fullscreen;
  }
  /// Seconds of no input before the screen may sleep; negative: never.
  float sleepTimeout() const { return sleepTimeout_; }
  void SetSleepTimeout(float s) { sleepTimeout_ = s; }

 private:
  int quality_ = 1;
  int nativeWidth_ = 1280, nativeHeight_ = 720;
  int width_ = 1280, height_ = 720;
  bool fullscreen_ = false;
  float sleepTimeout_ = -1;
};

}  // namespace hush
