/*
 * Moves the object between two world positions taken in Start, so a target that moves later is not
 * followed. Each frame steps the shared timer, then blends.
 */
#include "lights/MoveBetween.h"

#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Transform.h"

namespace hush {

void MoveBetween::Reflect(TypeBuilder<MoveBetween>& t) {
  t.Field("targetLocation", &MoveBetween::targetLocation)
      .Field("secondsBetween", &MoveBetween::secondsBetween);
}

void MoveBetween::Start() {
  // Must come first: it captures originalPosition, which the branch without a target copies.
  StartLerp(secondsBetween);
  if (GameObject* target = targetLocation.get()) {
    secondPosition = target->transform().position();
  } else {
    // Without a target the light stays where it is rather than sweeping to the origin.
    log::Error("ERROR: targetLocation was null, MoveBetween");
    secondPosition = originalPosition;
  }
}

void MoveBetween::Update() {
  ReadClock();
  StepTimer();
  // When the timer restarts at 0 the direction flips as well, so the new blend begins at the end
  // just reached.
  transform().SetPosition(movingTowardSecond ? glm::mix(originalPosition, secondPosition, timer)
                                             : glm::mix(secondPosition, originalPosition, timer));
}

}  // namespace hush
