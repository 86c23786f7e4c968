#pragma once
// Lightning: dark until `timeBetween` seconds of game clock, then a 0.4 s flash whose factor
// is -sin(8 t) x a fresh random draw each frame; the thunder clap plays once at the end of
// the flash, and the next flash comes `timeBetween` seconds later.

#include "lights/LightBehavior.h"
#include "platform/audio/AudioClip.h"

namespace hush {

class AudioSource;

class Thunder : public LightBehavior {
  HUSH_COMPONENT(Thunder, LightBehavior)
 public:
  /// Seconds of darkness between flashes; a negative value becomes 0 at start.
  float timeBetween = 12;
  /// The clap; none: silent lightning.
  ClipRef sound;
  /// Game clock at which the next flash starts.
  float nextThunder = 0;
  /// Seconds a flash lasts (0.4, set at start).
  float flashTime = 0;
  /// Game clock at which the current flash ends.
  float stopThunder = 0;
  /// The source added at start when a sound is set.
  Ref<AudioSource> audioSource;

  static void Reflect(TypeBuilder<Thunder>& t);

  void Start() override;
  void Update() override;
};

}  // namespace hush
