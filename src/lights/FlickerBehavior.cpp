/*
 * Steps through quiet spell, waiting, flicker and end level on the game clock. Start arms the
 * quiet spell, and Update moves from state to state, with flickering and stopFlickering carrying
 * the state between frames. Frames that return early leave the light at the last factor applied,
 * so the end level holds until the next flicker.
 */
#include "lights/FlickerBehavior.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Random.h"
#include "platform/reflect/TypeBuilder.h"

namespace hush {

void FlickerBehavior::Reflect(TypeBuilder<FlickerBehavior>& t) {
  t.Field("currentStay", &FlickerBehavior::currentStay)
      .Field("frequency", &FlickerBehavior::frequency)
      .Field("minimumValue", &FlickerBehavior::minimumValue)
      .Field("chanceToFlicker", &FlickerBehavior::chanceToFlicker)
      .Field("maxFlickerTime", &FlickerBehavior::maxFlickerTime)
      .Field("restrict", &FlickerBehavior::restrict)
      .Field("restrictValue", &FlickerBehavior::restrictValue)
      .Field("randomValue", &FlickerBehavior::randomValue)
      .Field("flickering", &FlickerBehavior::flickering)
      .Field("minFlickerTime", &FlickerBehavior::minFlickerTime)
      .Field("stopFlickering", &FlickerBehavior::stopFlickering)
      .Field("newTimeValue", &FlickerBehavior::newTimeValue)
      .Field("stopRestrict", &FlickerBehavior::stopRestrict);
}

void FlickerBehavior::Start() {
  flickering = false;
  // Start reads no clock itself: timePassed still holds the reading Awake took.
  stopRestrict = timePassed + restrictValue;
}

void FlickerBehavior::Update() {
  const float t = ReadClock();
  if (restrict && t < stopRestrict) return;
  Random& r = rng();
  if (!flickering) {
    randomValue = r.value();
    if (randomValue > chanceToFlicker) return;
    flickering = true;
    // The end is drawn once per flicker, and the first flickering factor is applied in this same
    // frame.
    stopFlickering = t + r.Range(minFlickerTime, maxFlickerTime);
  }
  if (t >= stopFlickering) {
    flickering = false;
    switch (currentStay) {
      case StayBright:
        changeValue = 1;
        break;
      case Randomize:
        randomValue = r.value();
        changeValue = randomValue <= 0.5f ? 1.0f : minimumValue;
        break;
      default:
        changeValue = minimumValue;
        break;
    }
    if (restrict) stopRestrict = t + restrictValue;
  } else {
    // With minimumValue 0 the light is dark for the half of each wave where -sin is negative; at
    // 28 a wave lasts about 0.22 s.
    changeValue = std::max(minimumValue, -std::sin(t * frequency));
  }
  ApplyFactor(changeValue);
}

}  // namespace hush
