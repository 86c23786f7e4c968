/*
 * Swaps colour and place together when the game clock reaches changeOn, with an optional pulse in
 * between. Start records the home position and the first deadline; Update pulses, then swaps if
 * due and sets the next deadline.
 */
#include "lights/PoliceBehavior.h"

#include <cmath>

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Transform.h"

namespace hush {

void PoliceBehavior::Reflect(TypeBuilder<PoliceBehavior>& t) {
  t.Field("timeBetween", &PoliceBehavior::timeBetween)
      .Field("secondColor", &PoliceBehavior::secondColor)
      .Field("distanceBetween", &PoliceBehavior::distanceBetween)
      .Field("blink", &PoliceBehavior::blink)
      .Field("blinkFrequency", &PoliceBehavior::blinkFrequency)
      .Field("changeOn", &PoliceBehavior::changeOn)
      .Field("originalPosition", &PoliceBehavior::originalPosition)
      .Field("secondPosition", &PoliceBehavior::secondPosition)
      .Field("isOriginalColor", &PoliceBehavior::isOriginalColor);
}

void PoliceBehavior::Start() {
  isOriginalColor = true;
  changeOn = timePassed + timeBetween;
  originalPosition = transform().localPosition();
}

void PoliceBehavior::Update() {
  const float t = ReadClock();
  if (blink) {
    // Swings between 0.4 and 1.0, so a pulsing lamp never goes dark.
    const float f = 0.7f - 0.3f * std::sin(t * blinkFrequency);
    changeValue = f;
    SetLightColor((isOriginalColor ? originalColor : secondColor) * f);
  }
  if (t < changeOn) return;
  isOriginalColor = !isOriginalColor;
  // On a swap frame this overwrites the pulsed colour, so the new colour first shows at full
  // strength.
  SetLightColor(isOriginalColor ? originalColor : secondColor);
  Transform& tr = transform();
  // The current place decides the jump: from anywhere but the exact home position the light
  // returns home.
  if (tr.localPosition() == originalPosition) {
    secondPosition = originalPosition + Vec3(distanceBetween, 0, 0);
    tr.SetLocalPosition(secondPosition);
  } else {
    tr.SetLocalPosition(originalPosition);
  }
  // Counted from this frame, so a long frame causes one late swap, not several to catch up.
  changeOn = t + timeBetween;
}

}  // namespace hush
