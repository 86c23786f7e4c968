/*
 * Moves an object in local space, so the path is relative to its parent. Both public moves start
 * the same routine and differ only in destination; Awake has to record the original place before a
 * move back is asked for.
 */
#include "events/MoveTo.h"

#include "events/LinearFade.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"

namespace hush {

void MoveTo::Reflect(TypeBuilder<MoveTo>& t) {
  t.Field("_TargetPosition", &MoveTo::TargetPosition_)
      .Field("time", &MoveTo::time)
      .Field("_OriginalPosition", &MoveTo::OriginalPosition_)
      .Method("MoveToTargetPosition", &MoveTo::MoveToTargetPosition)
      .Method("MoveToOriginalPosition", &MoveTo::MoveToOriginalPosition)
      .Method("SetPosition", &MoveTo::SetPosition);
}

void MoveTo::Awake() {
  OriginalPosition_ = transform().localPosition();
}

void MoveTo::MoveToTargetPosition() {
  StartRoutine(Move(TargetPosition_, time));
}

void MoveTo::MoveToOriginalPosition() {
  StartRoutine(Move(OriginalPosition_, time));
}

void MoveTo::SetPosition(Vec3 NextPosition_) {
  transform().SetLocalPosition(NextPosition_);
}

Routine MoveTo::Move(Vec3 destination, float duration) {
  if (duration <= kInstantFade) {
    transform().SetLocalPosition(destination);
    co_return;
  }
  // Read when the move begins, not taken from OriginalPosition_: a move started halfway sets out
  // from there and still takes the full duration.
  const Vec3 start = transform().localPosition();
  for (float t = 0; t < kFadeEnd; t += engine().clock().deltaTime() / duration) {
    transform().SetLocalPosition(start + (destination - start) * t);
    co_await NextFrame();
  }
}

}  // namespace hush
