/*
 * Drives the light from two deadlines on the game clock, nextThunder and stopThunder, which open
 * and close each flash. Start sets the first pair and adds an audio source if there is a clap to
 * play. Update writes a factor every frame and moves both deadlines on when a flash ends.
 */
#include "lights/Thunder.h"

#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/base/Random.h"
#include "platform/reflect/TypeBuilder.h"

namespace hush {

void Thunder::Reflect(TypeBuilder<Thunder>& t) {
  t.Field("timeBetween", &Thunder::timeBetween)
      .Field("sound", &Thunder::sound)
      .Field("nextThunder", &Thunder::nextThunder)
      .Field("flashTime", &Thunder::flashTime)
      .Field("stopThunder", &Thunder::stopThunder)
      .Field("audioSource", &Thunder::audioSource);
}

void Thunder::Start() {
  if (timeBetween < 0) timeBetween = 0;
  flashTime = 0.4f;
  // Measured from the start of the game, not from this light's creation.
  nextThunder = timeBetween;
  stopThunder = nextThunder + 0.4f;
  if (sound) {
    AudioSource* source = gameObject().AddComponent<AudioSource>();
    source->playOnAwake = false;
    audioSource = source;
  }
  changeValue = 0;
}

void Thunder::Update() {
  const float t = ReadClock();
  float f = 0;
  if (t >= nextThunder) {
    f = -std::sin(8.0f * t) * rng().value();
    if (t >= stopThunder) {
      if (AudioSource* source = audioSource.get()) source->PlayOneShot(sound);
      // Counted from the frame that ended the flash: with 12, an end at 12.41 puts the next flash
      // at 24.41..24.81.
      nextThunder = t + timeBetween;
      stopThunder = nextThunder + flashTime;
    }
  }
  ApplyFactor(f);
}

}  // namespace hush
