#pragma once
// The on-screen touch controls under the player's "Interface", as the interaction controller
// and the in-game menu see them: the layout, the action button's icon, the look sensitivity.

#include "platform/reflect/Role.h"

namespace hush {

class TouchControlsRole {
  HUSH_ROLE(TouchControlsRole)
  /// Stick and run button on, action button off (nothing to act on).
  virtual void Mode_Standard() = 0;
  /// Stick, run button and action button on.
  virtual void Mode_Interact() = 0;
  /// Stick and run button off, action button on (an object is held up for viewing).
  virtual void Mode_Watching() = 0;
  /// Action button icon: 2 grab, 3 crouch, 4 stand, any other the hand.
  virtual void SetFire1Icon(int num) = 0;
  /// Look sensitivity factor: the look pad's authored speeds times `multiply`.
  virtual void SetTouchPadSpeed(float multiply) = 0;
};

}  // namespace hush
