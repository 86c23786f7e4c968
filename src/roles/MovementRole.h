#pragma once
// One of the four movement components on the player's root (TouchMovement,
// ControllerMovement, VRMovement, OculusMovement); the control set-up switches exactly one on.

#include <string>

#include "platform/reflect/Role.h"

namespace hush {

enum class MovementKind { Touch, Controller, VR, Oculus };

/// Gamepad bindings handed to ControllerMovement in phone VR with a gamepad.
struct ControllerBindings {
  bool useAxis = false;
  std::string xAxis, yAxis;
  bool xAxisInv = false, yAxisInv = false;
  /// Key codes (KeyCode values).
  int btnUp = 0, btnLeft = 0, btnDown = 0, btnRight = 0, btnFire1 = 0, btnFire2 = 0;
};

class MovementRole {
  HUSH_ROLE(MovementRole)
  virtual MovementKind movementKind() const = 0;
  /// VRMovement: act with the touch button instead of gaze.
  virtual void SetUseTouchButton(bool /*on*/) {}
  /// ControllerMovement: the bindings of mode 4.
  virtual void SetBindings(const ControllerBindings& /*b*/) {}
};

}  // namespace hush
