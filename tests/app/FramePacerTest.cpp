// Without vsync the windowed loop waits out the rest of each refresh; with it, never.

#include <gtest/gtest.h>

#include "app/FramePacer.h"

namespace hush {
namespace {

TEST(FramePacer, WaitsOnlyAfterFramesClearlyShorterThanARefresh) {
  struct Case {
    int hz;
    double frame, wait;
  };
  const Case cases[] = {
      {60, 0.001, 1.0 / 60 - 0.001},  // a cheap frame with no vsync: wait out the period
      {60, 0.010, 1.0 / 60 - 0.010},
      {60, 0.0166, 0},  // vsync already waited: waiting again would miss the next refresh
      {60, 0.030, 0},   // a slow frame
      {144, 0.002, 1.0 / 144 - 0.002},
      {0, 0.001, 1.0 / 60 - 0.001},  // an unknown rate counts as 60 Hz
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(FramePacer(c.hz).WaitAfter(c.frame), c.wait, 1e-9)
        << c.hz << " Hz, " << c.frame << " s";
  }
}

}  // namespace
}  // namespace hush
