/*
 * Opens and closes each flash with two game-clock deadlines, and holds one random wave speed for
 * its whole length. Start sets the first deadlines and Update renews them as a flash ends.
 */
#include "lights/ThunderWindow.h"

#include <cmath>

#include "platform/base/Random.h"
#include "platform/reflect/TypeBuilder.h"

namespace hush {

void ThunderWindow::Reflect(TypeBuilder<ThunderWindow>& t) {
  t.Field("timeBetween", &ThunderWindow::timeBetween)
      .Field("nextThunder", &ThunderWindow::nextThunder)
      .Field("flashTime", &ThunderWindow::flashTime)
      .Field("stopThunder", &ThunderWindow::stopThunder)
      .Field("minFlashes", &ThunderWindow::minFlashes)
      .Field("maxFlashes", &ThunderWindow::maxFlashes)
      .Field("randomValue", &ThunderWindow::randomValue)
      .Field("amplitude", &ThunderWindow::amplitude)
      .Field("makeRandom", &ThunderWindow::makeRandom);
}

void ThunderWindow::Start() {
  if (timeBetween < 0) timeBetween = 0;
  flashTime = 0.4f;
  // These assignments replace whatever the fields held before Start.
  minFlashes = 1;
  maxFlashes = 3;
  amplitude = 3;
  makeRandom = true;
  changeValue = 0;
  nextThunder = timeBetween;
  stopThunder = nextThunder + 0.4f;
}

void ThunderWindow::Update() {
  const float t = ReadClock();
  float f = 0;
  if (t >= nextThunder) {
    if (makeRandom) {
      // The integer upper bound is exclusive, hence the + 1: draws of 1, 2 or 3 times 3 give 3, 6
      // or 9. Drawing once per flash keeps the wave continuous.
      randomValue = rng().Range(minFlashes, maxFlashes + 1) * amplitude;
      makeRandom = false;
    }
    // At 9 a half-wave lasts 1/9 s, so a 0.4 s flash spans about 3.6 of them.
    f = std::sin(t * static_cast<float>(randomValue) * kLightPi);
    if (t >= stopThunder) {
      makeRandom = true;
      nextThunder = t + timeBetween;
      stopThunder = nextThunder + flashTime;
    }
  }
  ApplyFactor(f);
}

}  // namespace hush
