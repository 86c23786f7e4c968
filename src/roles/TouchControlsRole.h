#pragma once
// The on-screen touch controls (TouchControls) as the interaction controller switches them.

#include "platform/reflect/Role.h"

namespace hush {

class TouchControlsRole {
  HUSH_ROLE(TouchControlsRole)
  /// Walking and looking; no action button.
  virtual void Mode_Standard() = 0;
  /// The action button shows: something is in focus.
  virtual void Mode_Interact() = 0;
  /// Inspecting an object: only the action button (put it back).
  virtual void Mode_Watching() = 0;
  /// Action button icon: 2 grab, 3 crouch, 4 stand, any other value the hand.
  virtual void SetFire1Icon(int icon) = 0;
};

}  // namespace hush
