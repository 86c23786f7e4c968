/*
 * Reduces the four flags to one mode by fixed precedence; for example, useVRTouch without useVR
 * still gives Touchscreen.
 */
#include "core/ControlMode.h"

namespace hush {

ControlMode ControlModeFor(const ControlFlags& f) {
  if (f.oculusVR) return ControlMode::OculusVr;
  if (!f.useVR) return f.useController ? ControlMode::None : ControlMode::Touchscreen;
  if (f.useController) return ControlMode::VrGamepad;
  if (f.useVRTouch) return ControlMode::VrTouch;
  return ControlMode::VrGaze;
}

}  // namespace hush
