#include "platform/vr/VrRuntime.h"

#include <gtest/gtest.h>

#include "TestWorld.h"

namespace hush::test {
namespace {

TEST(VrBackend, ParsesTheCommandLineNames) {
  struct Case {
    const char* text;
    bool ok;
    VrBackend want;
  } cases[] = {{"openxr", true, VrBackend::OpenXr},
               {"simulated", true, VrBackend::Simulated},
               {"none", true, VrBackend::None},
               {"OpenXR", false, VrBackend::None},
               {"", false, VrBackend::None}};
  for (const Case& c : cases) {
    VrBackend b = VrBackend::None;
    EXPECT_EQ(ParseVrBackend(c.text, b), c.ok) << c.text;
    EXPECT_EQ(b, c.want) << c.text;
    if (c.ok) {
      EXPECT_STREQ(VrBackendName(b), c.text);
    }
  }
}

// Headless runs get the simulated runtime without asking for it.
TEST(VrRuntime, TheHeadlessLoaderFinishesOnTheNextFrameAndStarts) {
  TestWorld world;
  VrRuntime& vr = world->System<VrRuntime>();
  vr.InitializeLoader();
  EXPECT_TRUE(vr.initializing());
  EXPECT_FALSE(vr.loaderActive());
  world.Frames(1);
  EXPECT_FALSE(vr.initializing());
  ASSERT_TRUE(vr.loaderActive());
  vr.StartSubsystems();
  EXPECT_TRUE(vr.subsystemsRunning());
  EXPECT_TRUE(vr.controller().connected);
  vr.StopSubsystems();
  EXPECT_FALSE(vr.subsystemsRunning());
  EXPECT_FALSE(vr.controller().connected);
  EXPECT_TRUE(vr.loaderActive());
  vr.DeinitializeLoader();
  EXPECT_FALSE(vr.loaderActive());
  // It can be brought up again, as a level after a menu does.
  vr.InitializeLoader();
  world.Frames(1);
  EXPECT_TRUE(vr.loaderActive());
}

// There is no OpenXR runtime on this machine (nor in CI): the real loader must say so and
// leave the game running without VR.
TEST(VrRuntime, OpenXrWithoutARuntimeReportsNoLoaderAndRefusesToStart) {
  for (VrBackend b : {VrBackend::OpenXr, VrBackend::None}) {
    SCOPED_TRACE(VrBackendName(b));
    TestWorld world;
    VrRuntime& vr = world->System<VrRuntime>();
    vr.SetBackend(b);
    vr.InitializeLoader();
    LogCapture log;
    world.Frames(1);
    EXPECT_FALSE(vr.initializing());
    if (vr.loaderActive()) GTEST_SKIP() << "an OpenXR runtime is installed here";
    EXPECT_FALSE(vr.lastError().empty());
    vr.StartSubsystems();
    EXPECT_FALSE(vr.subsystemsRunning());
    EXPECT_TRUE(log.Contains("VR subsystems cannot start"));
    vr.StopSubsystems();
    vr.DeinitializeLoader();
  }
}

TEST(VrRuntime, SwitchingBackEndReleasesTheLoader) {
  TestWorld world;
  VrRuntime& vr = world->System<VrRuntime>();
  vr.InitializeLoader();
  world.Frames(1);
  vr.StartSubsystems();
  vr.SetBackend(VrBackend::None);
  EXPECT_FALSE(vr.loaderActive());
  EXPECT_FALSE(vr.subsystemsRunning());
}

}  // namespace
}  // namespace hush::test
