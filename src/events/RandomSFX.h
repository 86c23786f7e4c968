#pragma once
// Scare sounds at random: waits a whole number of seconds in [minSec, maxSec], plays one of
// six clips on its own audio source, waits for it to end, and again; the same variant never
// plays twice in a row.

#include "platform/audio/AudioClip.h"
#include "platform/reflect/TypeOf.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace hush {

class AudioSource;

class RandomSFX : public Behaviour {
  HUSH_COMPONENT(RandomSFX, Behaviour)
 public:
  static void Reflect(TypeBuilder<RandomSFX>& t);

  /// The six variants (an empty one plays nothing).
  ClipRef SFX1_, SFX2_, SFX3_, SFX4_, SFX5_, SFX6_;
  /// Pause bounds in whole seconds, both included.
  int minSec = 20, maxSec = 60;
  /// Variant played last, 0..5; -1 before the first.
  int lastIndex = -1;

  void Start() override;

 private:
  Routine Play();
  const ClipRef& Clip(int i) const;
  Ref<AudioSource> audio_;
};

}  // namespace hush
