#pragma once
// Sounds of an interactable: on acting, on unlocking and on refusing. Several may sit on one
// object; all of them play.

#include "platform/audio/AudioClip.h"
#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"
#include "roles/InteractableActionRole.h"

namespace hush {

class AudioSource;

class Interactable_Audio : public Behaviour, public InteractableActionRole {
  HUSH_COMPONENT(Interactable_Audio, Behaviour)
 public:
  static void Reflect(TypeBuilder<Interactable_Audio>& t);

  /// Volume given to an audio source found on the object, 0..1.
  float Volume_ = 1.0f;
  /// Clips, each optional.
  ClipRef ActionClip_, UnlockClip_, LockedClip_;
  /// The object's audio source.
  Ref<AudioSource> AudioSource_;

  /// Plays the action clip once.
  void Action() override;
  /// Plays the unlock clip once.
  void Unlocked();
  /// Plays the refusal clip once.
  void Locked();

  void Awake() override;

 private:
  void PlayOnce(const ClipRef& clip);
};

}  // namespace hush
