/*
 * Blends from the starting place to a target position read once in Start. Update ignores the
 * direction flag that StepTimer flips, so a timer restart puts the light back at its start.
 */
#include "lights/MoveOneWay.h"

#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Transform.h"

namespace hush {

void MoveOneWay::Reflect(TypeBuilder<MoveOneWay>& t) {
  t.Field("targetLocation", &MoveOneWay::targetLocation)
      .Field("secondsBetween", &MoveOneWay::secondsBetween);
}

void MoveOneWay::Start() {
  // Resets the timer and captures the near end of the glide.
  StartLerp(secondsBetween);
  if (GameObject* target = targetLocation.get()) {
    secondPosition = target->transform().position();
  } else {
    log::Error("ERROR: targetLocation was null, MoveOneWay");
    secondPosition = Vec3(0, 0, 0);
  }
}

void MoveOneWay::Update() {
  ReadClock();
  StepTimer();
  transform().SetPosition(glm::mix(originalPosition, secondPosition, timer));
}

}  // namespace hush
