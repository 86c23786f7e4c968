/*
 * Shows narration and sound captions on one text, which they share: whichever comes last replaces
 * the other. NewSubtitle and ShowCaption each check their own player setting, then meet in Show,
 * which sets the size, stops the running routines and starts NextSubtitle. That routine times the
 * line while FadeTo, running beside it, changes the alpha. The text's alpha also serves as the
 * state that tells whether a line is on screen.
 */
#include "events/Subtitle.h"

#include <algorithm>

#include <fmt/format.h>

#include "events/LinearFade.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "player/ControlPreferences.h"

namespace hush {

void Subtitle::Reflect(TypeBuilder<Subtitle>& t) {
  t.Field("tex", &Subtitle::tex)
      .Field("backing", &Subtitle::backing)
      .Field("backingOpacity", &Subtitle::backingOpacity)
      .Field("captionRange", &Subtitle::captionRange)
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
  authoredSize_ = tex->fontSize;
  SetAlpha(0);
  // The callback holds a raw this, so OnDestroy has to withdraw it before the component is gone.
  engine().System<AudioSystem>().SetCaptionSink(
      this, [this](const CaptionedSound& s) { ShowCaption(s.caption, s.position); });
}

void Subtitle::OnDestroy() {
  if (AudioSystem* audio = engine().FindSystem<AudioSystem>()) audio->ClearCaptionSink(this);
}

void Subtitle::ShowCaption(std::string_view caption, const Vec3* position) {
  if (!tex || !engine().System<ControlPreferences>().Get().SoundCaptions_) return;
  std::string line = fmt::format("[{}]", caption);
  const AudioListener* listener = engine().System<AudioSystem>().activeListener();
  if (position && listener) {
    const Transform& ear = listener->transform();
    Vec3 to = *position - ear.position();
    // Height is dropped, so a sound straight overhead counts as distance 0 and is skipped; that
    // early return also keeps the division below from dividing by zero.
    to.y = 0;
    const float distance = glm::length(to);
    // The player's own body (her steps) needs no caption; far sounds are not heard.
    if (distance < 0.75f || distance > captionRange) return;
    to /= distance;
    Vec3 ahead = ear.forward(), side = ear.right();
    ahead.y = side.y = 0;
    // Both are cosines, and 0.7 is about 45 degrees to either side. A sound 4 m to the right and 3
    // m ahead gives front 0.6 and right 0.8, so "to your right".
    const float front = glm::dot(to, glm::normalize(ahead));
    const float right = glm::dot(to, glm::normalize(side));
    const char* where = front > 0.7f    ? "ahead"
                        : front < -0.7f ? "behind you"
                        : right > 0     ? "to your right"
                                        : "to your left";
    line = fmt::format("[{}, {}]", caption, where);
  }
  // The same sound again (the next step) keeps the line on screen instead of restarting it.
  if (tex->text == line && alpha() > 0) return;
  Show(std::move(line));
}

void Subtitle::NewSubtitle(std::string newtext) {
  if (!tex) return;
  if (!engine().System<ControlPreferences>().Get().Subtitles_) return;
  Show(std::move(newtext));
}

void Subtitle::Show(std::string newtext) {
  const SaveTypeControls& prefs = engine().System<ControlPreferences>().Get();
  constexpr float kScale[] = {0.8f, 1.0f, 1.35f};
  const int size = prefs.SubtitleSize_ >= 0 && prefs.SubtitleSize_ <= 2 ? prefs.SubtitleSize_ : 1;
  // Scaled from the authored size, not the current one, so repeated lines do not compound: 20
  // gives 16, 20 or 27.
  tex->fontSize = std::max(1, static_cast<int>(static_cast<float>(authoredSize_) * kScale[size]));
  // Stopping comes first, as it would otherwise end the new line's routine too; it also ends a
  // FadeTo left from the old line.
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
  // FadeTo stops before its end value. Without this a trace of alpha would remain, showing() would
  // stay true and ShowCaption would drop a repeat of the same caption.
  SetAlpha(0);
}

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
  if (UiImage* b = backing.get()) b->color.w = a * backingOpacity;
}

}  // namespace hush
