#pragma once
// Six direction flags of Event_MoveObject (`selectDirection`); the last one set wins, in the
// order forward, back, left, right, up, down.

#include "platform/base/Math.h"
#include "platform/reflect/TypeOf.h"

namespace hush {

struct Direction {
  bool forward = false, back = false, left = false, right = false, up = false, down = false;

  static void Reflect(TypeBuilder<Direction>& t);
  /// Unit vector of the last flag set in the order above; zero with none set.
  Vec3 Vector() const;
};

}  // namespace hush
