/*
 * Takes or adds an audio source in Awake and plays the clip on it at each Action.
 */
#include "events/Event_Audio.h"

#include "platform/audio/AudioSource.h"
#include "platform/reflect/TypeBuilder.h"

namespace hush {

void Event_Audio::Reflect(TypeBuilder<Event_Audio>& t) {
  t.Field("_Volume", &Event_Audio::Volume_)
      .Field("_AudioClip", &Event_Audio::AudioClip_)
      .Field("_AudioSource", &Event_Audio::AudioSource_)
      .Plays<InteractableActionRole>();
}

void Event_Audio::Awake() {
  AudioSource* src = GetComponent<AudioSource>();
  if (!src) {
    src = gameObject().AddComponent<AudioSource>();
    src->playOnAwake = false;
  }
  // An existing source loses its own volume to Volume_, but keeps its playOnAwake setting.
  src->volume = Volume_;
  AudioSource_ = src;
  if (!AudioClip_) WarnMissing("_AudioClip");
}

void Event_Audio::Action() {
  if (AudioSource* src = AudioSource_.get(); src && AudioClip_) src->PlayOneShot(AudioClip_);
}

}  // namespace hush
