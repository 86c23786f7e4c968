/*
 * Drives alpha values through callbacks, so the caller decides what is faded: Run makes one timed
 * fade, and Loop alternates two fades it is handed.
 */
#include "menus/AlphaFade.h"

#include "platform/base/Clock.h"

namespace hush {

Routine AlphaFade::Run(const Clock& clock, float from, float to, float seconds,
                       std::function<void(float)> apply) {
  float t = 0;
  while (t < 1.0f) {
    apply(from + (to - from) * t);
    co_await NextFrame();
    // With 2 seconds and a 0.5 second frame, t rises by 0.25; a zero time reaches the end after
    // one frame.
    t = seconds > 0 ? t + clock.deltaTime() / seconds : 1.0f;
  }
  apply(to);
}

Routine AlphaFade::Loop(const float& seconds, std::function<void(float)> setAlpha,
                        std::function<void()> fadeIn, std::function<void()> fadeOut) {
  setAlpha(0);
  fadeIn();
  co_await Wait(seconds);
  for (;;) {
    fadeOut();
    co_await Wait(seconds);
    co_await NextFrame();
    fadeIn();
    co_await Wait(seconds);
  }
}

}  // namespace hush
