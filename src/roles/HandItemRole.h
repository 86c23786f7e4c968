#pragma once
// An item in the player's hand, under "Shoulder": shown and hidden with the hands.

#include "platform/reflect/Role.h"

namespace hush {

class HandItemRole {
  HUSH_ROLE(HandItemRole)
  virtual void Show() = 0;
  virtual void Hide() = 0;
};

}  // namespace hush
