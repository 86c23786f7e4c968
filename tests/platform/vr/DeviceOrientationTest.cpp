#include "platform/vr/DeviceOrientation.h"

#include <gtest/gtest.h>

namespace hush::test {
namespace {

// Where the camera looks and which way is its up, for phones held as a player holds them.
TEST(DeviceOrientation, LooksOutOfTheBackOfThePhone) {
  struct Case {
    const char* name;
    float alpha, beta, gamma, screen;
    Vec3 forward, up;
  } cases[] = {
      {"flat on a table, screen up", 0, 0, 0, 0, {0, -1, 0}, {0, 0, 1}},
      {"upright, portrait", 0, 90, 0, 0, {0, 0, 1}, {0, 1, 0}},
      {"upright, turned left", 90, 90, 0, 0, {-1, 0, 0}, {0, 1, 0}},
      {"upright, turned right", -90, 90, 0, 0, {1, 0, 0}, {0, 1, 0}},
      {"top tipped towards the player", 0, 150, 0, 0, {0, 0.866f, 0.5f}, {0, 0.5f, -0.866f}},
      // Landscape with the top to the left, upright in front of the eyes: the phone's top
      // points west, its right side up, its screen south.
      {"landscape in a viewer", 90, 0, -90, 90, {0, 0, 1}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    const Quat q = HeadFromDeviceOrientation(c.alpha, c.beta, c.gamma, c.screen);
    const Vec3 f = q * Vec3(0, 0, 1);
    const Vec3 u = q * Vec3(0, 1, 0);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(f[i], c.forward[i], 1e-3f) << c.name << " forward " << i;
      EXPECT_NEAR(u[i], c.up[i], 1e-3f) << c.name << " up " << i;
    }
  }
}

}  // namespace
}  // namespace hush::test
