/*
 * Flickers a light like a fire, with optional switching between two flame settings, gusts and
 * small shifts of position. Each Update clamps settings, lets UpdateMode pick the mode, may
 * strengthen the flame by a gust, applies the factor and then moves the light. Start takes the
 * resting position and the first deadlines, so it has to run before Update.
 */
#include "lights/FireBehavior.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Random.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Transform.h"

namespace hush {

void FireBehavior::Reflect(TypeBuilder<FireBehavior>& t) {
  t.Field("fireIntensity", &FireBehavior::fireIntensity)
      .Field("frequency", &FireBehavior::frequency)
      .Field("changeRange", &FireBehavior::changeRange)
      .Field("rangeIntensity", &FireBehavior::rangeIntensity)
      .Field("rangeFrequency", &FireBehavior::rangeFrequency)
      .Field("dualMode", &FireBehavior::dualMode)
      .Field("dualFireIntensity", &FireBehavior::dualFireIntensity)
      .Field("dualFrequency", &FireBehavior::dualFrequency)
      .Field("randomDual", &FireBehavior::randomDual)
      .Field("mode1Time", &FireBehavior::mode1Time)
      .Field("mode2Time", &FireBehavior::mode2Time)
      .Field("chanceOfSwitch", &FireBehavior::chanceOfSwitch)
      .Field("changeFrequency", &FireBehavior::changeFrequency)
      .Field("windSimulation", &FireBehavior::windSimulation)
      .Field("windFrequency", &FireBehavior::windFrequency)
      .Field("windStrength", &FireBehavior::windStrength)
      .Field("moveAround", &FireBehavior::moveAround)
      .Field("moveDistance", &FireBehavior::moveDistance)
      .Field("remainder", &FireBehavior::remainder)
      .Field("randomValue", &FireBehavior::randomValue)
      .Field("originalPosition", &FireBehavior::originalPosition)
      .Field("lightChangeIntensity", &FireBehavior::lightChangeIntensity)
      .Field("mode1", &FireBehavior::mode1)
      .Field("newTimeValue", &FireBehavior::newTimeValue)
      .Field("changeOn", &FireBehavior::changeOn)
      .Field("goBackOn", &FireBehavior::goBackOn);
}

void FireBehavior::Start() {
  // Shifts are measured from here, so they do not add up over time.
  originalPosition = transform().localPosition();
  mode1 = true;
  newTimeValue = timePassed;
  if (randomDual) {
    changeOn = timePassed + changeFrequency;
  } else {
    changeOn = timePassed + mode1Time;
    goBackOn = changeOn + mode2Time;
  }
}

void FireBehavior::UpdateMode(float t) {
  if (randomDual) {
    if (t >= changeOn) {
      randomValue = rng().value();
      // Drawn once per changeFrequency and able to switch either way, so a mode may last several
      // intervals.
      if (randomValue <= chanceOfSwitch) mode1 = !mode1;
      changeOn = t + changeFrequency;
    }
    return;
  }
  // The second mode holds from changeOn until goBackOn. With times of 5 and 3, a return at 8 sets
  // them to 13 and 16.
  if (t >= changeOn) {
    mode1 = false;
    if (t >= goBackOn) {
      mode1 = true;
      changeOn = t + mode1Time;
      goBackOn = t + mode1Time + mode2Time;
    }
  }
}

// Gives the offset for one axis: a size up to moveDistance, then a separate draw for its sign.
float FireBehavior::Wander() {
  Random& r = rng();
  const float amount = r.Range(0.0f, moveDistance);
  randomValue = r.value();
  return randomValue >= 0.5f ? -amount : amount;
}

void FireBehavior::Update() {
  fireIntensity = std::clamp(fireIntensity, 0.01f, 0.1f);
  frequency = std::clamp(frequency, 0.01f, 1.0f);
  windFrequency = std::clamp(windFrequency, 0.01f, 0.1f);
  windStrength = std::clamp(windStrength, 1.01f, 2.3f);
  moveDistance = std::clamp(moveDistance, 0.01f, 0.25f);

  const float t = ReadClock();
  if (dualMode) UpdateMode(t);
  // With dualMode off, mode1 has no say and the first setting is used.
  const bool dual = dualMode && !mode1;
  float intensity = dual ? dualFireIntensity : fireIntensity;
  newTimeValue = t * (dual ? dualFrequency : frequency);

  if (windSimulation) {
    randomValue = rng().value();
    // Drawn anew each frame, so a gust lasts one frame unless drawn again; 0.1 at strength 2
    // becomes 0.2.
    if (randomValue <= windFrequency) intensity *= windStrength;
  }
  lightChangeIntensity = intensity;
  // Level and swing add up to 1, so the peak stays at full colour: intensity 0.1 swings between
  // 0.8 and 1.
  remainder = 1.0f - intensity;
  ApplyFactor(remainder - std::sin(8.0f * newTimeValue * kLightPi - 1.5f) * lightChangeIntensity);

  if (moveAround) {
    const float dx = Wander();
    const float dz = Wander();
    // The height stays at its resting value.
    transform().SetLocalPosition(originalPosition + Vec3(dx, 0, dz));
  }
}

}  // namespace hush
