/*
 * Plays the object's one-off sounds through an audio source that Awake finds or adds; Interactable
 * calls Unlocked or Locked while it judges the lock, and Action when it acts.
 */
#include "interaction/Interactable_Audio.h"

#include "platform/audio/AudioSource.h"
#include "platform/reflect/TypeBuilder.h"

namespace hush {

void Interactable_Audio::Reflect(TypeBuilder<Interactable_Audio>& t) {
  t.Field("_Volume", &Interactable_Audio::Volume_)
      .Field("_ActionClip", &Interactable_Audio::ActionClip_)
      .Field("_UnlockClip", &Interactable_Audio::UnlockClip_)
      .Field("_LockedClip", &Interactable_Audio::LockedClip_)
      .Field("_AudioSource", &Interactable_Audio::AudioSource_)
      .Plays<InteractableActionRole>();
  t.Method("Action", &Interactable_Audio::Action)
      .Method("Unlocked", &Interactable_Audio::Unlocked)
      .Method("Locked", &Interactable_Audio::Locked);
}

void Interactable_Audio::Awake() {
  if (AudioSource* a = GetComponent<AudioSource>()) {
    // Given to a source already present; one added below keeps its own default volume.
    a->volume = Volume_;
    AudioSource_ = a;
  } else {
    AudioSource* added = gameObject().AddComponent<AudioSource>();
    added->playOnAwake = false;
    AudioSource_ = added;
  }
}

// An unset clip is skipped, so one press may ask for the unlock and the action sound without
// either being required.
void Interactable_Audio::PlayOnce(const ClipRef& clip) {
  if (AudioSource* a = AudioSource_.get(); a && clip) a->PlayOneShot(clip);
}

void Interactable_Audio::Action() {
  PlayOnce(ActionClip_);
}
void Interactable_Audio::Unlocked() {
  PlayOnce(UnlockClip_);
}
void Interactable_Audio::Locked() {
  PlayOnce(LockedClip_);
}

}  // namespace hush
