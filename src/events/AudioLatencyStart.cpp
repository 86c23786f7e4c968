/*
 * Silences the audio source on the same object in Start, then hands it to a routine that plays it
 * once the chosen delay has passed.
 */
#include "events/AudioLatencyStart.h"

#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"

namespace hush {

void AudioLatencyStart::Reflect(TypeBuilder<AudioLatencyStart>& t) {
  t.Field("_waitSec", &AudioLatencyStart::waitSec_)
      .Field("_randomTime", &AudioLatencyStart::randomTime_);
}

void AudioLatencyStart::Start() {
  AudioSource* src = GetComponent<AudioSource>();
  if (!src) {
    log::Warning("Audio Source missing on {}", gameObject().name());
    Destroy(this);
    return;
  }
  src->Stop();
  StartRoutine(Begin(src));
}

Routine AudioLatencyStart::Begin(AudioSource* src) {
  // Held as a Ref because the source may be destroyed during the wait; the check after it then
  // plays nothing.
  Ref<AudioSource> source(src);
  const float wait = randomTime_ ? engine().random().Range(0.0f, waitSec_) : waitSec_;
  co_await Wait(wait);
  if (AudioSource* s = source.get()) s->Play();
}

}  // namespace hush
