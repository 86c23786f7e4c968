/*
 * Fades the opacity of a UI image over several frames. OpenEyes and CloseEyes run FadeAndSet,
 * which starts a Fade routine beside itself, waits for the same time and then writes the exact
 * target.
 */
#include "player/Eyes.h"

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiImage.h"

namespace hush {

void Eyes::Reflect(TypeBuilder<Eyes>& t) {
  t.Field("myImage", &Eyes::myImage)
      .Field("time", &Eyes::time)
      .Field("maxAlpha", &Eyes::maxAlpha)
      .Field("minAlpha", &Eyes::minAlpha);
  t.Method("OpenEyes", &Eyes::OpenEyes)
      .Method("CloseEyes", &Eyes::CloseEyes)
      .Method("FadeAlpha", &Eyes::FadeAlpha)
      .Method("SetAlpha", &Eyes::SetAlpha);
}

void Eyes::Awake() {
  if (!myImage) myImage = GetComponent<UiImage>();
}

void Eyes::SetAlpha(float aValue) {
  if (UiImage* img = myImage.get()) img->color[3] = aValue;
}

void Eyes::FadeAlpha(float aValue, float nextTime) {
  StartRoutine(Fade(aValue, nextTime));
}

// Blends from the colour found at the start, so a colour set elsewhere during the fade is
// overwritten. Only values of t below 1 are written: with quarter-second frames, a one-second fade
// from 0 to 1 writes 0, 0.25, 0.5 and 0.75.
Routine Eyes::Fade(float alpha, float seconds) {
  UiImage* img = myImage.get();
  if (!img) co_return;
  const Color from = img->color;
  Color to = from;
  to[3] = alpha;
  for (float t = 0; t < 1.0f;) {
    if (UiImage* i = myImage.get()) i->color = from + (to - from) * t;
    co_await NextFrame();
    // A time of zero or less ends the loop after one frame and avoids a division by zero.
    t += seconds > 0 ? engine().clock().deltaTime() / seconds : 1.0f;
  }
}

Routine Eyes::FadeAndSet(float alpha) {
  FadeAlpha(alpha, time);
  co_await Wait(time);
  SetAlpha(alpha);
}

void Eyes::CloseEyes() {
  StartRoutine(FadeAndSet(1.0f));
}

void Eyes::OpenEyes() {
  StartRoutine(FadeAndSet(0.0f));
}

}  // namespace hush
