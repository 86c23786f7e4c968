// Clips as data: what parses, what is refused and why, sampling between keys, root motion
// integrated over any interval, and which events a stretch of playback passes.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/anim/AnimationClip.h"

namespace hush {
namespace {

using json = nlohmann::json;

// Checks AnimationClip directly, with no world or object around it: each test parses small JSON
// documents and calls the sampling, root motion or event functions on the result. The helper below
// is for documents that must parse, and it puts the parser's reason into the failure message; the
// refusal test calls the parser itself because it wants a null clip. Most tests are tables of
// cases, each run under a scoped trace that names the failing row. Clips are held by shared
// pointers while the tables keep raw ones, so the locals must outlive the loops.
std::shared_ptr<AnimationClip> Clip(const char* text) {
  std::string error;
  auto c = AnimationClip::Parse(json::parse(text), "test", error);
  EXPECT_TRUE(c) << error;
  return c;
}

// Each row pairs a document with a piece of the message it must cause. Matching a fragment leaves
// the wording free but still proves that the right rule refused it: a misspelt "lenght" has to be
// reported as an unknown field, not ignored.
TEST(AnimationClip, RefusesMalformedClipsWithTheReason) {
  struct Case {
    const char* doc;
    const char* says;
  } cases[] = {
      {R"({"loop": true})", "\"length\""},
      {R"({"length": 0})", "\"length\""},
      {R"({"length": 1e-30, "loop": true})", "0.001..3600"},
      {R"({"length": 1e30})", "0.001..3600"},
      {R"({"length": 1, "lenght": 2})", "no field \"lenght\""},
      {R"({"length": 1, "space": "world"})", "\"space\""},
      {R"({"length": 1, "tracks": [{"path": "A", "position": [[0, [0,0,0]], [1.5, [1,0,0]]]}]})",
       "outside 0..1"},
      {R"({"length": 1, "tracks": [{"path": "A", "position": [[0.5, [0,0,0]], [0.2, [1,0,0]]]}]})",
       "must not decrease"},
      {R"({"length": 1, "tracks": [{"path": "A", "rotation": [[0, [0,0]]]}]})", "bad value"},
      {R"({"length": 1, "tracks": [{"path": "A"}]})", "no position or rotation keys"},
      {R"({"length": 1, "tracks": [{"path": "A", "position": [[0, [0,0,0]]]}, {"path": "A", "rotation": [[0, [0,0,0]]]}]})",
       "second track"},
      {R"({"length": 1, "rootMotion": [[0, [0,0,3]], [2, [0,0,3]]]})", "outside 0..1"},
      {R"({"length": 1, "events": [{"time": 2, "function": "F"}]})", "events[0].time"},
      {R"({"length": 1, "events": [{"time": 0.5}]})", "events[0].function"},
      {R"({"length": 1, "events": [{"time": 0.5, "function": "F", "args": [1, 2, 3]}]})",
       "at most two"},
      {R"({"length": 1, "events": [{"time": 0.5, "function": "F", "args": [{"a": 1}]}]})",
       "events[0].args"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.doc);
    std::string error;
    // The documents are all valid JSON, so json::parse succeeds and the refusal comes from the
    // clip parser: a null result with the reason in error.
    EXPECT_EQ(AnimationClip::Parse(json::parse(c.doc), "bad", error), nullptr);
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST(AnimationClip, SamplesBetweenKeysAndHoldsAtTheEnds) {
  // Track keys are in seconds, so 1.5 is legal here because the clip is 2 long. The first position
  // key sits at 0.5 and the last at 1.5, which leaves a stretch at both ends with no key to blend
  // towards.
  auto c = Clip(R"({"length": 2, "tracks": [{"path": "Arm",
      "position": [[0.5, [0, 0, 0]], [1.5, [2, 4, 0]]],
      "rotation": [[0, [0, 0, 0]], [2, [0, 90, 0]]]}]})");
  const ClipTrack& t = c->tracks()[0];
  // Between the keys the blend is linear: at 1.25 the fraction is (1.25 - 0.5) / (1.5 - 0.5) =
  // 0.75, giving 0.75 * (2, 4, 0) = (1.5, 3, 0). Times 0 and 2 lie outside the keys and take the
  // nearest one.
  const std::pair<float, Vec3> positions[] = {{0.0f, {0, 0, 0}},
                                              {0.5f, {0, 0, 0}},
                                              {1.0f, {1, 2, 0}},
                                              {1.25f, {1.5f, 3, 0}},
                                              {2.0f, {2, 4, 0}}};
  for (auto [time, want] : positions) {
    const Vec3 p = AnimationClip::SamplePosition(t, time);
    EXPECT_NEAR(glm::distance(p, want), 0.0f, 1e-5f) << "t=" << time;
  }
  // Time 1 is halfway between the rotation keys at 0 and 2, so a turn from 0 to 90 degrees stands
  // at 45.
  const Vec3 mid = EulerFromQuat(AnimationClip::SampleRotation(t, 1.0f));
  EXPECT_NEAR(mid.y, 45.0f, 1e-3f);
  EXPECT_FLOAT_EQ(c->LocalTime(3.0), 2.0f) << "a clip that does not loop holds its last pose";
}

TEST(AnimationClip, RootMotionIntegratesVelocityOverAnyInterval) {
  // 3 units per second forward, and a ramp from 0 to 2 units per second sideways.
  auto run =
      Clip(R"({"length": 0.8, "loop": true, "rootMotion": [[0, [0, 0, 3]], [1, [0, 0, 3]]]})");
  // Root motion keys are placed by fraction of the clip, not by seconds: key 1 is the end, at 2 s.
  // The fourth element is a yaw speed in degrees per second, which here climbs from 0 to 90.
  auto ramp = Clip(R"({"length": 2, "rootMotion": [[0, [0, 0, 0], 0], [1, [2, 0, 0], 90]]})");
  // In the ramp the speed at time t is t units per second, so 0 to 1 covers 1/2 and 1 to 2 covers
  // 3/2. Yaw speed is 45t: 22.5 degrees in the first second and 67.5 in the second. In the looping
  // clip 0.7 to 2.3 is 1.6 s at 3, or 4.8, across the seams at 0.8 and 1.6.
  struct Case {
    const AnimationClip* clip;
    double from, to;
    Vec3 want;
    float yaw;
  } cases[] = {
      {run.get(), 0.0, 1.0, {0, 0, 3}, 0},
      {run.get(), 0.7, 2.3, {0, 0, 4.8f}, 0},  // across two loop passes
      {run.get(), 0.5, 0.5, {0, 0, 0}, 0},
      {ramp.get(), 0.0, 2.0, {2, 0, 0}, 90},  // mean speed 1 over 2 s
      {ramp.get(), 0.0, 1.0, {0.5f, 0, 0}, 22.5f},
      {ramp.get(), 1.0, 5.0, {1.5f, 0, 0}, 67.5f},  // stops at the end of a clip that does not loop
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.clip->length() << " from " << c.from << " to " << c.to);
    Vec3 d;
    float yaw;
    c.clip->RootMotion(c.from, c.to, d, yaw);
    EXPECT_NEAR(glm::distance(d, c.want), 0.0f, 1e-4f) << d.x << " " << d.y << " " << d.z;
    EXPECT_NEAR(yaw, c.yaw, 1e-3f);
  }
}

// The interval leaves out its start and takes in its end: "Mid" at 0.5 fires for 0.2 to 0.5 and
// not again for 0.5 to 0.6. Consecutive frames can therefore share a boundary without firing
// twice. The includeStart flag is for the first step, where an event at time 0 would otherwise be
// lost.
TEST(AnimationClip, EventsFireOncePerPass) {
  auto loop = Clip(R"({"length": 1, "loop": true, "events": [
      {"time": 0, "function": "Start"}, {"time": 0.5, "function": "Mid"}]})");
  auto once = Clip(R"({"length": 1, "events": [{"time": 1, "function": "End"}]})");
  struct Case {
    const AnimationClip* clip;
    double from, to;
    bool includeStart;
    std::vector<std::string> want;
  } cases[] = {
      {loop.get(), 0.0, 0.2, true, {"Start"}},
      {loop.get(), 0.0, 0.2, false, {}},
      {loop.get(), 0.2, 0.5, false, {"Mid"}},
      {loop.get(), 0.5, 0.6, false, {}},
      {loop.get(), 0.6, 2.7, false, {"Start", "Mid", "Start", "Mid"}},
      {once.get(), 0.5, 1.0, false, {"End"}},
      {once.get(), 1.0, 9.0, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.from << " to " << c.to);
    std::vector<const ClipEvent*> out;
    c.clip->CollectEvents(c.from, c.to, c.includeStart, out);
    std::vector<std::string> names;
    for (const ClipEvent* e : out) names.push_back(e->function);
    // Order counts as well as content. From 0.6 to 2.7 the events fall at 1, 1.5, 2 and 2.5, hence
    // Start, Mid, Start, Mid.
    EXPECT_EQ(names, c.want);
  }
}

TEST(AnimationClip, EventCollectionEndsWhereDoublesStopCounting) {
  // Far out, pass numbers differ by less than a double's step: the walk over passes must end,
  // and a jump of many passes still gives at most the last few passes' events.
  auto loop =
      Clip(R"({"length": 0.001, "loop": true, "events": [{"time": 0, "function": "Tick"}]})");
  // At 1e17 neighbouring doubles are 16 apart, so 1e17 + 1 is the same value as 1e17. With passes
  // of 0.001 s the pass number there is about 1e20, where adding 1 changes nothing either; a loop
  // that counts passes by adding 1 would never finish.
  const struct {
    double from, to;
  } cases[] = {{1e17, 1e17 + 1}, {1e20, 1e30}, {0, 1e30}, {1e30, 1e30}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.from << " to " << c.to);
    std::vector<const ClipEvent*> out;
    loop->CollectEvents(c.from, c.to, true, out);
    // A bound rather than an exact count, since rounding decides which passes are seen this far
    // out. Reaching this line at all shows that the walk ended.
    EXPECT_LE(out.size(), 5u);
  }
}

}  // namespace
}  // namespace hush
