/*
 * Moves the alpha of a UiImage on the same object towards an upper or a lower limit. FadeIn and
 * FadeOut share StartFade, which keeps the handle of its routine so that the next call can stop
 * it. Without an image the alpha writes are skipped.
 */
#include "menus/ImageFade.h"

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiImage.h"

namespace hush {

void ImageFade::Reflect(TypeBuilder<ImageFade>& t) {
  t.Field("minAlpha", &ImageFade::minAlpha)
      .Field("maxAlpha", &ImageFade::maxAlpha)
      .Field("time", &ImageFade::time)
      .Field("fadeInOnStart", &ImageFade::fadeInOnStart)
      .Field("fadeOutOnStart", &ImageFade::fadeOutOnStart)
      .Field("myImage", &ImageFade::myImage)
      .Plays<ImageFadeRole>();
  t.Method("FadeIn", &ImageFade::FadeIn)
      .Method("FadeOut", &ImageFade::FadeOut)
      .Method("SetAlpha", &ImageFade::SetAlpha)
      .Method("FadeToAlpha", &ImageFade::FadeToAlpha);
}

void ImageFade::Awake() {
  myImage = GetComponent<UiImage>();
}

void ImageFade::Start() {
  // With both flags set, the fade out is started first and at once replaced by the fade in.
  if (fadeOutOnStart) FadeOut();
  if (fadeInOnStart) FadeIn();
}

void ImageFade::StartFade(float target) {
  StopRoutine(FadeRoutine_);
  FadeRoutine_ = StartRoutine(FadeToAlpha(target, time));
}

void ImageFade::FadeIn() {
  StartFade(maxAlpha);
}
void ImageFade::FadeOut() {
  StartFade(minAlpha);
}

void ImageFade::SetAlpha(float aValue) {
  if (UiImage* i = myImage.get()) i->color.w = aValue;
}

Routine ImageFade::FadeToAlpha(float aValue, float aTime) {
  float t = 0;
  while (t < 1.0f) {
    // With aTime 1 and frames of 0.1 s, the first steps close 0, 10 and 20 percent of the gap
    // still left.
    if (UiImage* i = myImage.get()) i->color.w += (aValue - i->color.w) * t;
    co_await NextFrame();
    t = aTime > 0 ? t + engine().clock().deltaTime() / aTime : 1.0f;
  }
}

}  // namespace hush
