#include "platform/vr/DeviceOrientation.h"

#include <glm/gtc/matrix_transform.hpp>

namespace hush {

Quat HeadFromDeviceOrientation(float alpha, float beta, float gamma, float screenAngle) {
  auto turn = [](float degrees, Vec3 axis) {
    return glm::mat3(glm::rotate(glm::mat4(1.0f), glm::radians(degrees), axis));
  };
  // The device's frame in the earth's (x east, y north, z up), the screen's turn undone.
  const glm::mat3 device = turn(alpha, {0, 0, 1}) * turn(beta, {1, 0, 0}) * turn(gamma, {0, 1, 0}) *
                           turn(-screenAngle, {0, 0, 1});
  // The earth's up is the game's y and its north the game's z; the camera looks along its
  // +z, out of the back of the screen (the device's -z). Both swaps flip handedness, so the
  // product is a rotation again.
  const glm::mat3 earthToGame(1, 0, 0, 0, 0, 1, 0, 1, 0);
  const glm::mat3 cameraToDevice(1, 0, 0, 0, 1, 0, 0, 0, -1);
  return glm::normalize(glm::quat_cast(earthToGame * device * cameraToDevice));
}

}  // namespace hush
