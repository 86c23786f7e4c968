/*
 * Blends two colours by the timer kept in Lerping, which is stepped before each blend.
 */
#include "lights/DualColor.h"

#include "platform/reflect/TypeBuilder.h"

namespace hush {

void DualColor::Reflect(TypeBuilder<DualColor>& t) {
  t.Field("secondColor", &DualColor::secondColor)
      .Field("secondsBetween", &DualColor::secondsBetween);
}

void DualColor::Start() {
  StartLerp(secondsBetween);
}

void DualColor::Update() {
  ReadClock();
  StepTimer();
  // Swapped arguments reverse the fade: timer 0.25 gives a quarter of secondColor going out, three
  // quarters coming back.
  SetLightColor(movingTowardSecond ? glm::mix(originalColor, secondColor, timer)
                                   : glm::mix(secondColor, originalColor, timer));
}

}  // namespace hush
