#pragma once
// A screen fade used as eyelids (the headset package's fade, in every mode).
// Implemented by the component of a later module; the player finds it by type and skips the
// call when nothing implements it.

namespace hush {

class ScreenFadeHooks {
 public:
  virtual ~ScreenFadeHooks() = default;
  /// Seconds a fade takes.
  virtual void SetFadeTime(float seconds) = 0;
  /// Fade to black.
  virtual void FadeOut() = 0;
  /// Fade from black.
  virtual void FadeIn() = 0;
};

}  // namespace hush
