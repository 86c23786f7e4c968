/*
 * Checks the seeded random draws and the frame clock without a world. Two generators with one seed
 * are drawn in lockstep to show that they repeat, and one clock is fed a chain of frames in which
 * each result builds on the time left over by those before.
 */
#include <gtest/gtest.h>

#include "platform/base/Clock.h"
#include "platform/base/Random.h"

namespace hush {
namespace {

TEST(Random, DrawsStayInTheirRangesAndRepeatForASeed) {
  Random a(42), b(42);
  bool sawMin = false, sawTop = false;
  for (int i = 0; i < 20000; ++i) {
    const int r = a.Range(3, 7);
    EXPECT_EQ(r, b.Range(3, 7));
    ASSERT_GE(r, 3);
    ASSERT_LT(r, 7) << "the upper bound is exclusive";
    sawMin |= r == 3;
    sawTop |= r == 6;
    const float f = a.Range(-1.0f, 1.0f);
    // The second generator has to make this draw too, or it would fall out of step.
    b.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawMin && sawTop);
  EXPECT_EQ(a.Range(5, 5), 5) << "an empty range gives its lower end";
  EXPECT_EQ(a.Range(5, 2), 5);
  Random c(7);
  float lo = 1, hi = 0;
  for (int i = 0; i < 100000; ++i) {
    lo = std::min(lo, c.value());
    hi = std::max(hi, c.value());
  }
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
}

TEST(Clock, ScalesClampsAndCountsPhysicsSteps) {
  Clock c;
  EXPECT_EQ(c.BeginFrame(0.02f), 1);
  EXPECT_EQ(c.BeginFrame(0.01f), 0);
  EXPECT_EQ(c.BeginFrame(0.01f), 1) << "the remainder carries over";
  c.SetTimeScale(0.5f);
  // 0.04 s at half speed is 0.02 s of game time, exactly one physics step.
  EXPECT_EQ(c.BeginFrame(0.04f), 1);
  EXPECT_FLOAT_EQ(c.deltaTime(), 0.02f);
  EXPECT_FLOAT_EQ(c.unscaledDeltaTime(), 0.04f);
  c.SetTimeScale(1e-5f);
  EXPECT_EQ(c.BeginFrame(0.02f), 0) << "a paused menu runs no physics";
  c.SetTimeScale(1);
  const int steps = c.BeginFrame(5.0f);
  EXPECT_FLOAT_EQ(c.deltaTime(), c.maximumDeltaTime()) << "a long hitch is clamped";
  EXPECT_EQ(steps, 16);
  // Frames without a physics step count too.
  EXPECT_EQ(c.frameCount(), 6);
  c.BeginFixedStep();
  EXPECT_FLOAT_EQ(c.deltaTime(), 0.02f) << "inside a physics step deltaTime is the step";
  c.EndFixedStep();
}

}  // namespace
}  // namespace hush
