#pragma once
// Slides its object between its authored local position and a target local position over
// `time` seconds; driven by editor callbacks (an event's `_Action`, an interactable's event).
// Moves started close together both run and fight over the position frame by frame.

#include "platform/base/Math.h"
#include "platform/reflect/TypeOf.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace hush {

class MoveTo : public Behaviour {
  HUSH_COMPONENT(MoveTo, Behaviour)
 public:
  static void Reflect(TypeBuilder<MoveTo>& t);

  /// Local position moved to by MoveToTargetPosition.
  Vec3 TargetPosition_{0, 0, 0};
  /// Seconds a move lasts (scaled); limit: > 0.
  float time = 1.0f;
  /// Local position at creation.
  Vec3 OriginalPosition_{0, 0, 0};

  void MoveToTargetPosition();
  void MoveToOriginalPosition();
  /// Sets the local position at once.
  void SetPosition(Vec3 NextPosition_);

  void Awake() override;

 private:
  Routine Move(Vec3 destination, float duration);
};

}  // namespace hush
