/*
 * Supplies the shared timer of the gliding effects. StartLerp must run before the first StepTimer,
 * because it sets the step and the starting place.
 */
#include "lights/Lerping.h"

#include <limits>

#include "platform/reflect/TypeBuilder.h"

namespace hush {

void Lerping::Reflect(TypeBuilder<Lerping>& t) {
  t.Field("originalPosition", &Lerping::originalPosition)
      .Field("secondPosition", &Lerping::secondPosition)
      .Field("changeInTimer", &Lerping::changeInTimer)
      .Field("movingTowardSecond", &Lerping::movingTowardSecond)
      .Field("timer", &Lerping::timer);
}

void Lerping::StartLerp(float& secondsBetween) {
  originalPosition = transform().position();
  timer = 0;
  movingTowardSecond = true;
  // Written through the reference, so the caller's own field is corrected too.
  if (secondsBetween < 0) secondsBetween = 0;
  // 0 seconds gives an infinite step: the blend restarts (and flips) every frame.
  changeInTimer =
      secondsBetween > 0 ? 1.0f / (secondsBetween * 60.0f) : std::numeric_limits<float>::infinity();
}

void Lerping::StepTimer() {
  // Counts frames, not seconds: 2 seconds gives a step of 1/120, about 120 frames per glide at
  // whatever frame rate.
  timer += changeInTimer;
  if (timer >= 1) {
    timer = 0;
    movingTowardSecond = !movingTowardSecond;
  }
}

}  // namespace hush
