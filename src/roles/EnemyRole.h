#pragma once
// An enemy the interaction controller can strike when it is in focus.

#include "platform/reflect/Role.h"

namespace hush {

class EnemyRole {
  HUSH_ROLE(EnemyRole)
  /// One hit of `strength` points.
  virtual void GetHit(int strength) = 0;
};

}  // namespace hush
