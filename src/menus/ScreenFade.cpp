/*
 * Fades an image by its alpha, 0 for a clear view and 1 for a covered one. FadeOut and FadeIn flip
 * `isOpen` as the fade begins, not when it ends, and share one routine handle.
 */
#include "menus/ScreenFade.h"

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiImage.h"

namespace hush {

void ScreenFade::Reflect(TypeBuilder<ScreenFade>& t) {
  t.Field("fadeTime", &ScreenFade::fadeTime)
      .Field("isOpen", &ScreenFade::isOpen)
      .Field("_image", &ScreenFade::image_)
      .Plays<ScreenFadeRole>();
  t.Method("FadeOut", &ScreenFade::FadeOut)
      .Method("FadeIn", &ScreenFade::FadeIn)
      .Method("SetFadeTime", &ScreenFade::SetFadeTime);
}

void ScreenFade::Awake() {
  image_ = GetComponent<UiImage>();
  if (UiImage* i = image_.get()) i->color.w = isOpen ? 0.0f : 1.0f;
}

void ScreenFade::SetFadeTime(float seconds) {
  fadeTime = seconds > 0 ? seconds : 0.0f;
}

void ScreenFade::FadeOut() {
  if (!isOpen) return;
  isOpen = false;
  // Ends a fade still under way, so that two routines never write the alpha at once.
  StopRoutine(fade_);
  fade_ = StartRoutine(Fade(1.0f));
}

void ScreenFade::FadeIn() {
  if (isOpen) return;
  isOpen = true;
  StopRoutine(fade_);
  fade_ = StartRoutine(Fade(0.0f));
}

Routine ScreenFade::Fade(float target) {
  UiImage* image = image_.get();
  if (!image) co_return;
  // Starts from the current alpha, so a fade reversed at 0.4 goes on from 0.4 without a jump.
  const float start = image->color.w;
  for (float t = 0; t < 1.0f;) {
    if (UiImage* i = image_.get()) i->color.w = start + (target - start) * t;
    co_await NextFrame();
    // With `fadeTime` 2, a frame of 0.02 s adds 0.01. A time of 0 ends the fade after one frame
    // and avoids the division.
    t = fadeTime > 0 ? t + engine().clock().deltaTime() / fadeTime : 1.0f;
  }
  if (UiImage* i = image_.get()) i->color.w = target;
}

}  // namespace hush
