/*
 * Fades a text and its panel with routines that write one colour to both. ShowtTxt and HideTxt
 * each start two: FadeToAlpha steps towards the target, and SetAlphaAfter waits out the same time
 * and writes the exact end value. Without the text found in Awake, both SetAlpha and FadeToAlpha
 * return early.
 */
#include "events/FadeTextAndPanel.h"

#include "events/LinearFade.h"
#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace hush {

void FadeTextAndPanel::Reflect(TypeBuilder<FadeTextAndPanel>& t) {
  t.Field("myTxt", &FadeTextAndPanel::myTxt)
      .Field("myImg", &FadeTextAndPanel::myImg)
      .Method("ShowtTxt", &FadeTextAndPanel::ShowtTxt)
      .Method("HideTxt", &FadeTextAndPanel::HideTxt)
      .Method("FadeToAlpha", &FadeTextAndPanel::FadeToAlpha)
      .Method("SetAlpha", &FadeTextAndPanel::SetAlpha);
}

void FadeTextAndPanel::Awake() {
  myTxt = GetComponent<Text>();
  GameObject* parent = gameObject().parent();
  // With no parent there is no panel, and the text fades alone.
  myImg = parent ? parent->GetComponentInChildren<UiImage>(true) : nullptr;
  if (!myTxt)
    log::Warning("FadeTextAndPanel on {} has no Text on its object; it fades nothing",
                 gameObject().path());
}

void FadeTextAndPanel::ShowtTxt(float time) {
  StartRoutine(FadeToAlpha(1, time));
  StartRoutine(SetAlphaAfter(time, 1));
}

void FadeTextAndPanel::HideTxt(float time) {
  StartRoutine(FadeToAlpha(0, time));
  StartRoutine(SetAlphaAfter(time, 0));
}

void FadeTextAndPanel::SetAlpha(float aValue) {
  Text* txt = myTxt.get();
  if (!txt) return;
  const Color c(txt->color.x, txt->color.y, txt->color.z, aValue);
  txt->color = c;
  if (UiImage* img = myImg.get()) img->color = c;
}

Routine FadeTextAndPanel::FadeToAlpha(float aValue, float aTime) {
  Text* txt = myTxt.get();
  if (!txt) co_return;
  // The RGB is fixed here for the whole fade, so a colour set on the text meanwhile is overwritten
  // by the next step.
  const Color from = txt->color;
  const Color to(from.x, from.y, from.z, aValue);
  if (aTime <= kInstantFade) {
    SetAlpha(aValue);
    co_return;
  }
  // The first step has t = 0: it leaves the text as it was but gives the panel the text's colour
  // at once. With 0.02 s frames and aTime 1 the last step is at about 0.98.
  for (float t = 0; t < kFadeEnd; t += engine().clock().deltaTime() / aTime) {
    const Color c = from + (to - from) * t;
    if (Text* tx = myTxt.get()) tx->color = c;
    if (UiImage* img = myImg.get()) img->color = c;
    co_await NextFrame();
  }
}

Routine FadeTextAndPanel::SetAlphaAfter(float seconds, float aValue) {
  co_await Wait(seconds);
  SetAlpha(aValue);
}

}  // namespace hush
