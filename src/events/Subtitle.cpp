/*
 * Shows a line of text through cooperating routines: NewSubtitle stops whatever is running, then
 * NextSubtitle sets the text and starts each fade as a separate routine beside its own timers.
 * SetAlpha is the one place that writes the colours, so text and backing panel change together.
 */
#include "events/Subtitle.h"

#include "events/LinearFade.h"
#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace hush {

void Subtitle::Reflect(TypeBuilder<Subtitle>& t) {
  t.Field("tex", &Subtitle::tex)
      .Field("backing", &Subtitle::backing)
      .Field("backingOpacity", &Subtitle::backingOpacity)
      .Method("NewSubtitle", &Subtitle::NewSubtitle);
}

void Subtitle::Awake() {
  tex = GetComponent<Text>();
  if (!tex) {
    log::Warning("Subtitle on {} has no Text on its object; its lines are not shown",
                 gameObject().path());
    return;
  }
  // A long line breaks at the width of its rect instead of running off the screen.
  tex->wrap = true;
  SetAlpha(0);
}

void Subtitle::NewSubtitle(std::string newtext) {
  if (!tex) return;
  // Stops the old line's fades as well as its timers, or they would go on writing alpha over the
  // new line.
  StopAllRoutines();
  StartRoutine(NextSubtitle(std::move(newtext)));
}

Routine Subtitle::NextSubtitle(std::string newtext) {
  if (Text* t = tex.get()) t->text = std::move(newtext);
  SetAlpha(0);
  StartRoutine(FadeTo(kShownAlpha, kFadeSeconds));
  co_await Wait(kFadeSeconds);
  co_await Wait(kHoldSeconds);
  StartRoutine(FadeTo(0, kFadeSeconds));
  co_await Wait(kFadeSeconds);
  // The fade out ends slightly above 0; this clears the rest.
  SetAlpha(0);
}

// The duration must be above 0, as it divides the frame time; both callers pass kFadeSeconds.
Routine Subtitle::FadeTo(float target, float duration) {
  const float start = alpha();
  for (float t = 0; t < kFadeEnd; t += engine().clock().deltaTime() / duration) {
    SetAlpha(start + (target - start) * t);
    co_await NextFrame();
  }
}

float Subtitle::alpha() const {
  const Text* t = tex.get();
  return t ? t->color.w : 0.0f;
}

void Subtitle::SetAlpha(float a) {
  if (Text* t = tex.get()) t->color = Color(1, 1, 1, a);
  // At a text alpha of 0.85 and an opacity of 0.6 the panel gets 0.51.
  if (UiImage* b = backing.get()) b->color.w = a * backingOpacity;
}

}  // namespace hush
