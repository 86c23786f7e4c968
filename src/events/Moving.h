#pragma once
// A body that makes a sound when the player's motor pushes it.

#include "platform/audio/AudioClip.h"
#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"
#include "roles/PushSoundRole.h"

namespace hush {

class AudioSource;

class Moving : public Behaviour, public PushSoundRole {
  HUSH_COMPONENT(Moving, Behaviour)
 public:
  static void Reflect(TypeBuilder<Moving>& t);

  /// The push sound.
  ClipRef SFX1_;
  /// Volume of the source added at creation, 0..1.
  float Volume_ = 0.7f;

  /// Plays the push sound once (called by the motor).
  void MakeSound() override;
  void Awake() override;

 private:
  Ref<AudioSource> audio_;
};

}  // namespace hush
