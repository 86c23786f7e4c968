/*
 * Gives the object an audio source of its own and plays the push clip on it at each MakeSound;
 * with no clip it stays silent.
 */
#include "events/Moving.h"

#include "platform/audio/AudioSource.h"
#include "platform/reflect/TypeBuilder.h"

namespace hush {

void Moving::Reflect(TypeBuilder<Moving>& t) {
  t.Field("_SFX1", &Moving::SFX1_)
      .Field("_Volume", &Moving::Volume_)
      .Method("MakeSound", &Moving::MakeSound)
      .Plays<PushSoundRole>();
}

void Moving::Awake() {
  AudioSource* src = gameObject().AddComponent<AudioSource>();
  src->playOnAwake = false;
  // Read once here: a later change to Volume_ does not reach the source.
  src->volume = Volume_;
  audio_ = src;
}

void Moving::MakeSound() {
  if (AudioSource* src = audio_.get(); src && SFX1_) src->PlayOneShot(SFX1_);
}

}  // namespace hush
