/*
 * Runs the timed fades for the derived faders, which supply the reading and writing of the alpha
 * through CurrentAlpha and SetAlpha. AutoLoop alternates the same two limit fades that callers can
 * start themselves.
 */
#include "menus/AlphaFader.h"

#include "platform/base/Clock.h"
#include "platform/scene/Engine.h"

namespace hush {

void AlphaFader::StartFade(float target) {
  if (newestOnly_) StopRoutine(fade_);
  fade_ = StartRoutine(FadeToAlpha(target, time));
}

void AlphaFader::setMaxAlpha() {
  StartFade(maxAlpha);
}

void AlphaFader::setMinAlpha() {
  StartFade(minAlpha);
}

Routine AlphaFader::FadeToAlpha(float aValue, float aTime) {
  busy_ = true;
  const Clock& clock = engine().clock();
  // Starting from the present alpha keeps a fade that replaces another from jumping.
  const float from = CurrentAlpha();
  float t = 0;
  while (t < 1.0f) {
    SetAlpha(from + (aValue - from) * t);
    co_await NextFrame();
    t = aTime > 0 ? t + clock.deltaTime() / aTime : 1.0f;
  }
  SetAlpha(aValue);
  busy_ = false;
  co_await NextFrame();
}

Routine AlphaFader::AutoLoop() {
  SetAlpha(0);
  setMaxAlpha();
  co_await Wait(time);
  for (;;) {
    setMinAlpha();
    co_await Wait(time);
    co_await NextFrame();
    setMaxAlpha();
    co_await Wait(time);
  }
}

}  // namespace hush
