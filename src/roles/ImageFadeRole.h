#pragma once
// An image-fade overlay (a screen fader): the player's damage overlays under "FXCanvas".

#include "platform/reflect/Role.h"

namespace hush {

class ImageFadeRole {
  HUSH_ROLE(ImageFadeRole)
  virtual void FadeIn() = 0;
  virtual void FadeOut() = 0;
  /// Alpha 0..1 at once.
  virtual void SetAlpha(float alpha) = 0;
};

}  // namespace hush
