#pragma once
// Step sounds of the player, spaced by the distance the capsule moves; never the same clip
// twice in a row.

#include "platform/audio/AudioClip.h"
#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"

namespace hush {

class AudioSource;
class CharacterController;

class Footsteps : public Behaviour {
  HUSH_COMPONENT(Footsteps, Behaviour)
 public:
  static void Reflect(TypeBuilder<Footsteps>& t);

  /// Range of the random volume scale of a step.
  float minVolume = 0.5f, maxVolume = 1.0f;
  /// The four step sounds.
  ClipRef footStepClip1, footStepClip2, footStepClip3, footStepClip4;
  /// Plays the steps.
  Ref<AudioSource> Footsteps_;
  /// Units walked between two steps, and walked since the last one.
  float distanceBetweenSteps = 1.4f, stepCycleProgress = 0;
  /// The clip played last, 1..4.
  int LastStepIndex_ = 0;

  void Awake() override;
  void Update() override;

 private:
  Ref<CharacterController> cc_;
};

}  // namespace hush
