// The tests' main: headless defaults for the libraries before anything opens a device.

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  setenv("XR_LOADER_DEBUG", "none", 0);
  setenv("HUSH_BUILD_DIR", HUSH_BUILD_DIR, 0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
