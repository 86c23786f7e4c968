/*
 * Adds up the distance the capsule covers and plays a random step sound each time it passes a set
 * length. The distance comes from the controller's velocity, so standing still makes no progress
 * and faster movement brings steps closer together.
 */
#include "player/Footsteps.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipField.h"
#include "platform/physics/CharacterController.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"

namespace hush {

void Footsteps::Reflect(TypeBuilder<Footsteps>& t) {
  t.Field("minVolume", &Footsteps::minVolume)
      .Field("maxVolume", &Footsteps::maxVolume)
      .Field("footStepClip1", &Footsteps::footStepClip1)
      .Field("footStepClip2", &Footsteps::footStepClip2)
      .Field("footStepClip3", &Footsteps::footStepClip3)
      .Field("footStepClip4", &Footsteps::footStepClip4)
      .Field("_Footsteps", &Footsteps::Footsteps_)
      .Field("distanceBetweenSteps", &Footsteps::distanceBetweenSteps)
      .Field("stepCycleProgress", &Footsteps::stepCycleProgress)
      .Field("_LastStepIndex", &Footsteps::LastStepIndex_);
}

void Footsteps::Awake() {
  cc_ = GetComponent<CharacterController>();
}

void Footsteps::Update() {
  const CharacterController* cc = cc_.get();
  if (!cc) return;
  // Speed times frame time gives distance: at 3.5 units per second, the default 1.4 units take
  // about 0.4 s.
  stepCycleProgress += glm::length(cc->velocity()) * engine().clock().deltaTime();
  if (stepCycleProgress <= distanceBetweenSteps) return;
  stepCycleProgress = 0;
  Random& rng = engine().random();
  const float volume = rng.Range(minVolume, maxVolume);
  // The upper bound is left out, so the draw gives 1 to 4. It is repeated until it differs from
  // the last clip; the initial 0 matches none, so the first draw always stands.
  int n = rng.Range(1, 5);
  while (n == LastStepIndex_) n = rng.Range(1, 5);
  LastStepIndex_ = n;
  const ClipRef* clips[] = {&footStepClip1, &footStepClip2, &footStepClip3, &footStepClip4};
  // Clip numbers start at 1 and the array at 0.
  if (AudioSource* s = Footsteps_.get()) s->PlayOneShot(*clips[n - 1], volume);
}

}  // namespace hush
