#pragma once
// The control mode of a level, derived once from the settings' control-mode flags.

namespace hush {

/// `InputMode` of the interaction controller; None when the flags set up no controls.
enum class ControlMode : int {
  None = -1,
  Developer = 0,
  Touchscreen = 1,
  VrGaze = 2,
  VrTouch = 3,
  VrGamepad = 4,
  OculusVr = 5,
};

/// The settings' control-mode flags.
struct ControlFlags {
  bool oculusVR = false;
  bool useVR = false;
  bool useController = false;
  bool useVRTouch = false;
};

/// The mode a level sets up for these flags (OculusVR wins, then useVR, useController, useVRTouch).
ControlMode ControlModeFor(const ControlFlags& f);
/// True when the mode runs with the VR runtime started (modes 2..5).
inline bool StartsVr(ControlMode m) {
  return static_cast<int>(m) >= 2;
}

}  // namespace hush
