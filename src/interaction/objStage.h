#pragma once
// An object that moves the game on a stage: to the next one, or to `nextStage`.

#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"
#include "roles/InteractableActionRole.h"

namespace hush {

class Management;

class objStage : public Behaviour, public InteractableActionRole {
  HUSH_COMPONENT(objStage, Behaviour)
 public:
  static void Reflect(TypeBuilder<objStage>& t);

  /// Stage to go to; 0 or less: the next one.
  int nextStage = 0;
  /// The game manager on the object named "Management".
  Ref<Management> myMan;

  /// Asks the game manager for the stage.
  void Action() override;

  void Awake() override;
};

}  // namespace hush
