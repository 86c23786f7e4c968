/*
 * Blends from originalColor to secondColor by the timer kept in Lerping. There is no return fade,
 * so the colour jumps back when the timer restarts.
 */
#include "lights/DualColorSimple.h"

#include "platform/reflect/TypeBuilder.h"

namespace hush {

void DualColorSimple::Reflect(TypeBuilder<DualColorSimple>& t) {
  t.Field("secondColor", &DualColorSimple::secondColor)
      .Field("secondsBetween", &DualColorSimple::secondsBetween);
}

void DualColorSimple::Start() {
  StartLerp(secondsBetween);
}

void DualColorSimple::Update() {
  ReadClock();
  StepTimer();
  SetLightColor(glm::mix(originalColor, secondColor, timer));
}

}  // namespace hush
