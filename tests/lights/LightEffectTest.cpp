// The light effects that move, count, log or sound, and the repeatability of a whole gallery
// of them under one seed.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "app/Modules.h"
#include "lights/Blinking_light.h"
#include "lights/MoveOneWay.h"
#include "lights/Thunder.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Random.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Transform.h"

namespace hush {
namespace {

// Steps small scenes of light effects frame by frame and compares colours, intensities, positions
// and log lines with values worked out by hand or drawn from a second Random on the world's seed.
// The fixture registers the component types before a scene is loaded, since scene JSON names them
// by string. One frame advances the clock by 0.02 s, so 25 frames are half a second, while the
// gliding effects step by a nominal 1/60 s per frame. The closing gallery test builds a fresh
// world per run, so its runs share no state.
struct Lights : ::testing::Test {
  Lights() { RegisterAllTypes(world->types()); }
  // Takes the inside of the objects array, so several objects are passed as one comma-separated
  // string without the brackets.
  bool Load(const std::string& objects) {
    return world.Load(R"({"scene": "Lights", "objects": [)" + objects + "]}");
  }
  float Clock() { return static_cast<float>(world->clock().time()); }
  test::TestWorld world;
};

// One object per effect and no Light on any of them. A total of exactly 4 after 60 frames shows
// that the error is not repeated each frame.
TEST_F(Lights, AnEffectWithoutALightLogsAndRunsOnNothing) {
  LogCapture log;
  ASSERT_TRUE(Load(R"({"name": "A", "components": [{"type": "Candle"}]},
                      {"name": "B", "components": [{"type": "BlinkBehavior"}]},
                      {"name": "C", "components": [{"type": "Thunder", "timeBetween": 0}]},
                      {"name": "D", "components": [{"type": "QT_LightBlink"}]})"));
  world.Frames(60);
  EXPECT_EQ(log.Count("ERROR:"), 4);
}

TEST_F(Lights, AnUnknownBlinkTypeLogsAtEachChange) {
  LogCapture log;
  ASSERT_TRUE(Load(R"({"name": "A", "components": [{"type": "Light"},
                        {"type": "BlinkBehavior", "currentType": 7, "frequency": 0.5}]})"));
  world.Frames(60);  // changes at 0.5 and 1.0 s
  EXPECT_EQ(log.Count("ERROR: Unrecognized type in currentType."), 2);
  EXPECT_EQ(world.Find("/A")->GetComponent<Light>()->color, Color(1, 1, 1, 1));
}

TEST_F(Lights, ThunderIsDarkFlashesAndClapsOnceAtTheEndOfEachFlash) {
  ASSERT_TRUE(Load(R"({"name": "Sky", "components": [{"type": "Light"},
                        {"type": "Thunder", "timeBetween": 1, "sound": "preset:thunder"}]})"));
  GameObject* sky = world.Find("/Sky");
  Light* light = sky->GetComponent<Light>();
  Thunder* thunder = sky->GetComponent<Thunder>();
  // The source is not in the scene JSON, so a frame has to run before it can be looked up.
  world.Frames(1);
  AudioSource* source = sky->GetComponent<AudioSource>();
  ASSERT_NE(source, nullptr) << "a thunder with a sound brings its own source";
  EXPECT_EQ(thunder->audioSource.get(), source);
  std::vector<float> claps;
  bool lit = false;
  int lastShots = 0;
  while (Clock() < 3.0f) {
    world.Frames(1);
    const float t = Clock();
    if (t < 1.0f) {
      ASSERT_EQ(light->color, Color(0, 0, 0, 0)) << t;
    }
    // One lit frame inside the flash window is enough, as a flash may flicker; the dark second
    // before it is asserted on every frame.
    if (t >= 1.0f && t < 1.4f && light->color != Color(0, 0, 0, 0)) lit = true;
    // The shot count is a running total, so a rise since the previous frame marks the frame of a
    // clap.
    if (source->oneShotCount() > lastShots) claps.push_back(t);
    lastShots = source->oneShotCount();
  }
  EXPECT_TRUE(lit);
  ASSERT_EQ(claps.size(), 2u);
  // Dark for 1 s plus a 0.4 s flash puts the first clap at 1.4, and the same cycle again gives
  // 2.8. The third would come at 4.2, after the loop ends at 3. The tolerance is one 0.02 s frame
  // plus rounding.
  EXPECT_NEAR(claps[0], 1.4f, 0.021f);
  EXPECT_NEAR(claps[1], 2.8f, 0.021f) << "the next flash comes 1 s after the clap, for 0.4 s";
}

TEST_F(Lights, MovingLightsGlideBetweenTheirTwoPlaces) {
  ASSERT_TRUE(Load(R"({"name": "Target", "position": [3, 1, 0]},
      {"name": "Ping", "position": [0, 1, 0], "components": [{"type": "Light"},
        {"type": "MoveBetween", "targetLocation": {"ref": "/Target"}, "secondsBetween": 0.5}]},
      {"name": "Saw", "position": [0, 1, 0], "components": [{"type": "Light"},
        {"type": "MoveOneWay", "targetLocation": {"ref": "/Target"}, "secondsBetween": 0.5}]})"));
  Transform& ping = world.Find("/Ping")->transform();
  Transform& saw = world.Find("/Saw")->transform();
  auto* pingLerp = world.Find("/Ping")->GetComponent<Lerping>();
  // 30 frames of the nominal 60 per second make one glide of 0.5 s.
  world.Frames(15);
  // Halfway through the 30-frame glide: 15/30 of the 3 units from x 0 to x 3 is 1.5.
  EXPECT_NEAR(ping.position().x, 1.5f, 1e-4f);
  EXPECT_NEAR(saw.position().x, 1.5f, 1e-4f);
  int flippedAt = 0;
  for (int frame = 16; frame <= 45; ++frame) {
    world.Frames(1);
    const float timer = pingLerp->timer;
    if (!pingLerp->movingTowardSecond && flippedAt == 0) flippedAt = frame;
    // Ping's timer restarts at each end, so the way back is measured from x 3: a timer of 0.2
    // means 0.6 going out and 2.4 coming back. Saw has the same duration and start, which lets
    // Ping's timer predict its position too.
    EXPECT_NEAR(ping.position().x, pingLerp->movingTowardSecond ? 3 * timer : 3 - 3 * timer, 1e-4f);
    EXPECT_NEAR(saw.position().x, 3 * timer, 1e-4f) << "jumps back and glides out again";
    EXPECT_FLOAT_EQ(ping.position().y, 1.0f);
  }
  // The flip is due at frame 30; one frame of slack covers rounding in the summed float steps.
  EXPECT_NEAR(flippedAt, 30, 1);
}

// Without a target the two movers differ: MoveOneWay glides towards (0, 0, 0), while MoveBetween
// stays where it is. Thirty steps of 1/60 cover half of the one-second glide, taking x from 4 to
// 2.
TEST_F(Lights, MoveOneWayWithoutATargetLogsAndHeadsForTheOrigin) {
  LogCapture log;
  ASSERT_TRUE(Load(R"({"name": "Lost", "position": [4, 2, 0], "components": [{"type": "Light"},
        {"type": "MoveOneWay", "secondsBetween": 1}]},
      {"name": "Stay", "position": [4, 2, 0], "components": [{"type": "Light"},
        {"type": "MoveBetween", "secondsBetween": 1}]})"));
  world.Frames(30);
  EXPECT_TRUE(log.Has("ERROR: targetLocation was null, MoveOneWay"));
  EXPECT_TRUE(log.Has("ERROR: targetLocation was null, MoveBetween"));
  EXPECT_NEAR(world.Find("/Lost")->transform().position().x, 2.0f, 1e-3f);
  EXPECT_EQ(world.Find("/Stay")->transform().position(), Vec3(4, 2, 0));
}

// The scene passes -2, which has to behave like zero: the timer never leaves 0 and the direction
// turns over on each frame.
TEST_F(Lights, ZeroSecondsBetweenFlipsTheBlendEveryFrame) {
  ASSERT_TRUE(Load(R"({"name": "L", "components": [{"type": "Light", "color": [1, 0, 0, 1]},
        {"type": "DualColor", "secondsBetween": -2}]})"));
  auto* d = world.Find("/L")->GetComponent<Lerping>();
  bool toward = d->movingTowardSecond;
  for (int i = 0; i < 5; ++i) {
    world.Frames(1);
    EXPECT_NE(d->movingTowardSecond, toward);
    toward = d->movingTowardSecond;
    EXPECT_EQ(d->timer, 0.0f);
  }
}

// Positions are compared in local space because the car itself stands at x 5. At frame 24 (0.48 s)
// nothing has changed; frame 25 reaches 0.5 s, moves the light 0.8 along x and turns it blue, and
// 25 more frames bring back the red lamp at its exact starting place.
TEST_F(Lights, PoliceLightJumpsBetweenTheTwoLampsOfTheBar) {
  ASSERT_TRUE(Load(R"({"name": "Car", "position": [5, 0, 0], "children": [
      {"name": "Bar", "position": [0, 2, 0], "components": [{"type": "Light", "color": [1, 0, 0, 1]},
        {"type": "PoliceBehavior", "timeBetween": 0.5, "distanceBetween": 0.8}]}]})"));
  GameObject* bar = world.Find("/Car/Bar");
  Light* light = bar->GetComponent<Light>();
  world.Frames(24);
  EXPECT_EQ(bar->transform().localPosition(), Vec3(0, 2, 0));
  EXPECT_EQ(light->color, Color(1, 0, 0, 1));
  world.Frames(1);  // 0.5 s
  EXPECT_NEAR(bar->transform().localPosition().x, 0.8f, 1e-6f);
  EXPECT_EQ(light->color, Color(0, 0, 1, 1));
  world.Frames(25);
  EXPECT_EQ(bar->transform().localPosition(), Vec3(0, 2, 0));
  EXPECT_EQ(light->color, Color(1, 0, 0, 1));
}

TEST_F(Lights, FireBehaviorWandersWithinItsDistance) {
  ASSERT_TRUE(Load(R"({"name": "F", "position": [1, 1, 1], "components": [{"type": "Light"},
        {"type": "FireBehavior", "moveAround": true, "moveDistance": 3}]})"));
  Transform& f = world.Find("/F")->transform();
  float widest = 0;
  for (int i = 0; i < 200; ++i) {
    world.Frames(1);
    const Vec3 d = f.localPosition() - Vec3(1, 1, 1);
    ASSERT_EQ(d.y, 0.0f);
    widest = std::max({widest, std::abs(d.x), std::abs(d.z)});
  }
  EXPECT_LE(widest, 0.25f) << "a wander of 3 is clamped to 0.25";
  // The lower bound shows that the wander really uses its clamped range; a light that hardly moved
  // would pass the upper bound alone.
  EXPECT_GT(widest, 0.2f);
}

// Emissions names Panel although the mesh sits on its child Glass, and both light slots start
// null, so the effect has to search the children and fill the slots with Lamp. Lamp's own
// intensity of 3 is replaced by 1 or 0.
TEST_F(Lights, BlinkingLightSwitchesEmissionAndLightTogetherEachHalfSecond) {
  ASSERT_TRUE(Load(R"({"name": "Sign", "components": [
        {"type": "Blinking_light", "Emissions": [{"ref": "/Sign/Panel"}], "lights": [null, null]}],
      "children": [
        {"name": "Panel", "children": [{"name": "Glass", "components": [
          {"type": "MeshRenderer", "mesh": "cube"}]}]},
        {"name": "Lamp", "components": [{"type": "Light", "intensity": 3}]}]})"));
  auto* sign = world.Find("/Sign")->GetComponent<Blinking_light>();
  MeshRenderer* glass = world.Find("/Sign/Panel/Glass")->GetComponent<MeshRenderer>();
  Light* lamp = world.Find("/Sign/Lamp")->GetComponent<Light>();
  // Seeded like the world, this generator replays the effect's draws. It must draw exactly once
  // per change, or the two sequences drift apart.
  Random draws(world->config().seed);
  int changes = 0;
  for (int i = 1; i <= 150; ++i) {
    world.Frames(1);
    if (sign->counter == 0) {  // just past half a second: a new draw
      ++changes;
      EXPECT_EQ(sign->ran, draws.Range(0, 2));
    }
    const bool off = sign->ran == 1;
    ASSERT_EQ(lamp->intensity, off ? 0.0f : 1.0f);
    ASSERT_EQ(glass->material.emission, off ? Color(0, 0, 0, 1) : Color(1, 1, 1, 1));
    for (const Ref<Light>& slot : sign->lights) ASSERT_EQ(slot.get(), lamp);
  }
  // A draw comes about every 26 frames, since the counter must pass 0.5 s, so 150 frames hold at
  // least 5.
  EXPECT_GE(changes, 5) << "one draw past every half second";
}

TEST_F(Lights, QtLightBlinkDrawsPausesAndIntensities) {
  ASSERT_TRUE(Load(R"({"name": "Q", "components": [{"type": "Light"},
        {"type": "QT_LightBlink", "MinTime": 0.05, "MaxTime": 0.1, "MinIntensity": 1, "MaxIntensity": 2}]})"));
  Light* light = world.Find("/Q")->GetComponent<Light>();
  Random draws(world->config().seed);
  float pause = 0, intensity = 1;
  for (int i = 0; i < 100; ++i) {
    world.Frames(1);
    pause -= 0.02f;
    // The pause starts at 0, so the first frame already draws. Pause comes before intensity,
    // matching the effect's order of draws, and each new pause replaces the remainder instead of
    // adding to it.
    if (pause <= 0) {
      pause = draws.Range(0.05f, 0.1f);
      intensity = draws.Range(1.0f, 2.0f);
    }
    ASSERT_FLOAT_EQ(light->intensity, intensity) << i;
  }
}

/// Every light's colour and intensity in the gallery, frame by frame, over `seconds`.
std::vector<float> GalleryTrace(uint64_t seed, float seconds) {
  EngineConfig config = test::TestWorld::DefaultConfig();
  config.seed = seed;
  test::TestWorld world(config);
  RegisterAllTypes(world->types());
  // EXPECT is used here because gtest's ASSERT macros need a function that returns void.
  EXPECT_TRUE(world->scenes().LoadSceneNow("LightGallery").ok);
  std::vector<Light*> lights;
  // The light pointers are gathered once and read on each later frame, so the gallery must not
  // destroy a light during the run.
  for (GameObject* root : world->scenes().activeScene().rootObjects()) {
    for (Light* l : root->GetComponentsInChildren<Light>()) lights.push_back(l);
  }
  EXPECT_GE(lights.size(), 20u);
  std::vector<float> trace;
  while (world->clock().time() < seconds) {
    world.Frames(1);
    for (const Light* l : lights) {
      for (int c = 0; c < 4; ++c) trace.push_back(l->color[c]);
      trace.push_back(l->intensity);
    }
  }
  return trace;
}

TEST(LightGallery, TheSameSeedLightsTheSameWayAndAnotherDoesNot) {
  const std::vector<float> a = GalleryTrace(7, 3);
  const std::vector<float> b = GalleryTrace(7, 3);
  const std::vector<float> c = GalleryTrace(8, 3);
  // Two empty traces would compare equal, so this keeps the next check meaningful. Floats are
  // compared exactly: the same seed must repeat every value, not just come close.
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

}  // namespace
}  // namespace hush
