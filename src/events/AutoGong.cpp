/*
 * Looks up the audio source once in Start, then loops in a routine: wait, strike a series, start
 * over.
 */
#include "events/AutoGong.h"

#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"

namespace hush {

void AutoGong::Reflect(TypeBuilder<AutoGong>& t) {
  t.Field("_Timer", &AutoGong::Timer_).Field("_GongAmount", &AutoGong::GongAmount_);
}

void AutoGong::Start() {
  audio_ = GetComponent<AudioSource>();
  if (!audio_)
    log::Warning("AutoGong on {} has no AudioSource; it stays silent", gameObject().path());
  StartRoutine(Gong());
}

Routine AutoGong::Gong() {
  for (;;) {
    // With Timer_ 60 and two strokes, they fall at about 60 and 64 s; the pause after the last one
    // also counts, so the next series starts near 128 s.
    co_await Wait(static_cast<float>(Timer_));
    for (int i = 0; i < GongAmount_; ++i) {
      if (AudioSource* src = audio_.get()) src->Play();
      co_await Wait(kStrokeSeconds);
    }
    co_await NextFrame();
  }
}

}  // namespace hush
