#pragma once
// An image-fade overlay (the screen faders): the damage overlays under "FXCanvas".
// Implemented by the component of a later module; the player finds it by type and skips the
// call when nothing implements it.

namespace hush {

class ImageFadeHooks {
 public:
  virtual ~ImageFadeHooks() = default;
  virtual void FadeIn() = 0;
  virtual void FadeOut() = 0;
  /// Alpha 0..1 at once.
  virtual void SetAlpha(float alpha) = 0;
};

}  // namespace hush
