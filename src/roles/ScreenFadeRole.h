#pragma once
// A screen fade below the player used as eyelids (in every control mode).

#include "platform/reflect/Role.h"

namespace hush {

class ScreenFadeRole {
  HUSH_ROLE(ScreenFadeRole)
  /// Seconds a fade takes.
  virtual void SetFadeTime(float seconds) = 0;
  /// Fade to black.
  virtual void FadeOut() = 0;
  /// Fade from black.
  virtual void FadeIn() = 0;
};

}  // namespace hush
