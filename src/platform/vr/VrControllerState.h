#pragma once
// What the headset's controller reports in one frame (the simulated runtime's is written by
// the input system from keys and the mouse).

#include "platform/base/Math.h"

namespace hush {

struct VrControllerState {
  /// A controller is paired and tracked.
  bool connected = false;
  /// Trigger held (the action button).
  bool trigger = false;
  /// Touchpad or stick pressed down.
  bool touchpadPressed = false;
  /// Finger on the touchpad.
  bool touchpadTouched = false;
  /// Back/menu button held.
  bool back = false;
  /// Touchpad position, each axis -1..1 (x right, y forward).
  Vec2 touchpad{0, 0};
  /// Pose in tracking space.
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
};

}  // namespace hush
