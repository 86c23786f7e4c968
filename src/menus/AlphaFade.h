#pragma once
// The menus' alpha fades, shared by the sprite and the image faders: one step a frame of game
// time, and a loop fading in and out for as long as its owner runs it.

#include <functional>

#include "platform/routine/Routine.h"

namespace hush {

class Clock;

class AlphaFade {
 public:
  /// Writes `from` .. `to` through `apply` over `seconds` of game time, one value a frame,
  /// and ends having written exactly `to`; a zero or negative time jumps there.
  static Routine Run(const Clock& clock, float from, float to, float seconds,
                     std::function<void(float)> apply);
  /// From transparent: `fadeIn`, then `fadeOut` and `fadeIn` again every `seconds`, forever.
  /// `seconds` is the owner's own field, read at each wait: the owner's routines end with it.
  static Routine Loop(const float& seconds, std::function<void(float)> setAlpha,
                      std::function<void()> fadeIn, std::function<void()> fadeOut);
};

}  // namespace hush
