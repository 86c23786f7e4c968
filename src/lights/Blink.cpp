/*
 * Holds the light at one of two factors and swaps them when the clock reaches changeLight. Start
 * sets the first deadline, and Update applies the current factor every frame.
 */
#include "lights/Blink.h"

#include "platform/reflect/TypeBuilder.h"

namespace hush {

void Blink::Reflect(TypeBuilder<Blink>& t) {
  t.Field("minimumValue", &Blink::minimumValue)
      .Field("timeBetween", &Blink::timeBetween)
      .Field("startBright", &Blink::startBright)
      .Field("changeLight", &Blink::changeLight);
}

void Blink::Start() {
  if (timeBetween < 0) timeBetween = 0;
  changeLight = timePassed + timeBetween;
  if (!startBright) changeValue = minimumValue;
}

void Blink::Update() {
  const float t = ReadClock();
  if (t >= changeLight) {
    changeValue = changeValue == 1.0f ? minimumValue : 1.0f;
    // Counted from this frame, so a timeBetween of 0 toggles every frame.
    changeLight = t + timeBetween;
  }
  ApplyFactor(changeValue);
}

}  // namespace hush
