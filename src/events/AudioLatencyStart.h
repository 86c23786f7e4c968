#pragma once
// Starts a looping ambience source late, after `_waitSec` seconds or a random time up to it,
// so that identical sources in a room do not play in step.

#include "platform/reflect/TypeOf.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace hush {

class AudioSource;

class AudioLatencyStart : public Behaviour {
  HUSH_COMPONENT(AudioLatencyStart, Behaviour)
 public:
  static void Reflect(TypeBuilder<AudioLatencyStart>& t);

  /// Seconds of delay (scaled), or the upper bound of the random delay.
  float waitSec_ = 3.0f;
  /// Draw the delay from 0..waitSec.
  bool randomTime_ = true;

  void Start() override;

 private:
  Routine Begin(AudioSource* src);
};

}  // namespace hush
