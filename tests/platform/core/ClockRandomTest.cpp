/*
 * Checks a seeded number generator and a frame clock without building an engine. Two generators
 * with one seed are run in lockstep, and the clock is driven by hand through BeginFrame, whose
 * result is the number of fixed physics steps now due. State builds up within a test, so the order
 * of calls matters: expected steps and frame counts depend on the frames before.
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
    // b has to make the same draws as a, floats included, or the next integer comparison would
    // read different places in the sequence.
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
  EXPECT_EQ(c.BeginFrame(0.04f), 1);
  EXPECT_FLOAT_EQ(c.deltaTime(), 0.02f);
  EXPECT_FLOAT_EQ(c.unscaledDeltaTime(), 0.04f);
  c.SetTimeScale(1e-5f);
  // 0.02 s at a scale of 1e-5 adds 2e-7 s, far short of a 0.02 s step.
  EXPECT_EQ(c.BeginFrame(0.02f), 0) << "a paused menu runs no physics";
  c.SetTimeScale(1);
  const int steps = c.BeginFrame(5.0f);
  EXPECT_FLOAT_EQ(c.deltaTime(), c.maximumDeltaTime()) << "a long hitch is clamped";
  // Sixteen steps of 0.02 s cover 0.32 s; unclamped, the 5 s hitch would owe about 250.
  EXPECT_EQ(steps, 16);
  EXPECT_EQ(c.frameCount(), 6);
  c.BeginFixedStep();
  EXPECT_FLOAT_EQ(c.deltaTime(), 0.02f) << "inside a physics step deltaTime is the step";
  c.EndFixedStep();
}

// Each holder of the clock gets back only what it asked for: the newest hold rules, releasing
// one (in any order) leaves the others in force, and the base returns with the last.
TEST(Clock, HoldsOfTheTimeScaleEndOnlyWithTheirOwner) {
  Clock c;
  int pause = 0, card = 0, other = 0;  // owners are only compared by address
  c.HoldTimeScale(&card, 1e-5f);
  c.HoldTimeScale(&pause, 1e-6f);
  EXPECT_FLOAT_EQ(c.timeScale(), 1e-6f) << "the newest hold rules";
  c.ReleaseTimeScale(&card);
  EXPECT_FLOAT_EQ(c.timeScale(), 1e-6f) << "the card closing keeps the pause";
  c.ReleaseTimeScale(&other);
  EXPECT_FLOAT_EQ(c.timeScale(), 1e-6f) << "a release without a hold changes nothing";
  c.SetTimeScale(0.5f);
  EXPECT_FLOAT_EQ(c.timeScale(), 1e-6f) << "the base waits behind a hold";
  EXPECT_TRUE(c.HoldsTimeScale(&pause));
  c.ReleaseTimeScale(&pause);
  EXPECT_FLOAT_EQ(c.timeScale(), 0.5f);
  EXPECT_FALSE(c.HoldsTimeScale(&pause));
  c.HoldTimeScale(&pause, 1e-5f);
  c.HoldTimeScale(&card, 1e-6f);
  c.HoldTimeScale(&pause, 1e3f);  // holding again makes it the newest, clamped
  EXPECT_FLOAT_EQ(c.timeScale(), Clock::kMaxTimeScale);
  // One release is enough although pause held twice: its second hold replaced the first, so card's
  // 1e-6 rules again.
  c.ReleaseTimeScale(&pause);
  EXPECT_FLOAT_EQ(c.timeScale(), 1e-6f);
  c.ReleaseTimeScale(&card);
  EXPECT_FLOAT_EQ(c.timeScale(), 0.5f);
}

}  // namespace
}  // namespace hush
