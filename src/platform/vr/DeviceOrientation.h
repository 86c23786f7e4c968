#pragma once
// A phone's orientation as browsers report it (the W3C angles: alpha about the earth's up
// axis, beta about the device's x, gamma about its y, in that order), turned into the head
// rotation of a phone-VR viewer: the camera looks out of the back of the phone, in the game's
// axes (x right, y up, z forward).

#include "platform/base/Math.h"

namespace hush {

/// The head rotation for a phone at `alpha`, `beta`, `gamma` degrees whose screen is turned
/// `screenAngle` degrees (0 portrait, 90 landscape with the top to the left).
Quat HeadFromDeviceOrientation(float alpha, float beta, float gamma, float screenAngle);

}  // namespace hush
