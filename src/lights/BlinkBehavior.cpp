/*
 * Switches a lamp between two colours at timed changes. It keeps no phase flag: Update reads the
 * phase from the light's current colour, which Start sets first.
 */
#include "lights/BlinkBehavior.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Light.h"

namespace hush {

void BlinkBehavior::Reflect(TypeBuilder<BlinkBehavior>& t) {
  t.Field("currentType", &BlinkBehavior::currentType)
      .Field("blinks", &BlinkBehavior::blinks)
      .Field("startBright", &BlinkBehavior::startBright)
      .Field("frequency", &BlinkBehavior::frequency)
      .Field("minimumValue", &BlinkBehavior::minimumValue)
      .Field("secondColor", &BlinkBehavior::secondColor)
      .Field("changeOn", &BlinkBehavior::changeOn);
}

void BlinkBehavior::Start() {
  changeOn = timePassed + frequency;
  SetLightColor(startBright ? originalColor : originalColor * minimumValue);
}

void BlinkBehavior::Update() {
  const float t = ReadClock();
  // Limits the deadlines set below: a frequency of 250 gives changes 100 s apart.
  frequency = std::clamp(frequency, 0.0f, 100.0f);
  if (t < changeOn) return;
  // The lamp's own colour says which phase it is in; without a light there is none.
  if (Light* light = ThisLight()) {
    // Any colour but originalColor counts as the other phase, so a ColorChange lamp started dark
    // goes to originalColor first.
    const bool atOriginal = light->color == originalColor;
    switch (currentType) {
      case OnOff:
        ApplyFactor(atOriginal ? minimumValue : 1.0f);
        break;
      case ColorChange:
        light->color = atOriginal ? secondColor : originalColor;
        break;
      default:
        log::Error("ERROR: Unrecognized type in currentType.");
        break;
    }
  }
  // Moved on even without a light or with an unknown type, so the error waits for the next change
  // too.
  changeOn = t + frequency;
}

}  // namespace hush
