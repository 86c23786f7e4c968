// The animator: states and their info, poses of children, cross-fades (the state being
// left stays current until the fade ends), speed, automatic next states, root motion into a
// receiver, an OnAnimatorMove handler or the transform, and clip events.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "TestWorld.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/RegisterAnim.h"
#include "platform/anim/RootMotionReceiver.h"
#include "platform/reflect/TypeBuilder.h"

namespace hush {
namespace {

using json = nlohmann::json;

// Runs the Animator component in a test world and checks what one step produces: state info, child
// poses, root motion and event calls. A controller document supplies states and clips, Play or a
// cross-fade selects one, and the world's frames advance it. Small behaviours defined here stand
// at the receiving ends, so a test can count calls and add up displacements. Expected numbers come
// from the clip data, with playback rate being animator speed times state speed. A type has to be
// registered with the world before a scene file can name it.
ControllerRef Controller(const char* text) {
  std::string error;
  auto c = AnimatorController::Parse(json::parse(text), "test", nullptr, error);
  EXPECT_TRUE(c) << error;
  return c;
}

// Body rests at y = 0 in "idle", rises to y = 2 over "rise" and sits at y = 1 in "up".
constexpr const char* kStates = R"({"default": "idle", "states": {
  "idle": {"clip": {"length": 1, "loop": true, "tracks": [{"path": "Body", "position": [[0, [0, 0, 0]]]}]}},
  "rise": {"speed": 2, "clip": {"length": 2, "tracks": [{"path": "Body", "position": [[0, [0, 0, 0]], [2, [0, 2, 0]]]}]}},
  "up": {"clip": {"length": 1, "loop": true, "tracks": [{"path": "Body", "position": [[0, [0, 1, 0]]]}]}},
  "lift": {"clip": {"length": 1, "space": "relative", "tracks": [{"path": "Body", "position": [[0, [0, 0, 0]], [1, [0, 1, 0]]],
                                                                   "rotation": [[0, [0, 0, 0]], [1, [0, 90, 0]]]}]}},
  "go": {"next": "hold", "fade": 0, "clip": {"length": 0.5, "tracks": [{"path": "Body", "position": [[0, [0, 3, 0]]]}]}},
  "hold": {"clip": {"length": 1, "loop": true, "tracks": [{"path": "Body", "position": [[0, [0, 4, 0]]]}]}}
}})";

class AnimatorWorld : public ::testing::Test {
 protected:
  AnimatorWorld() { RegisterAnimTypes(world->types()); }

  // Builds an animated object with one child called "Body", the path the tracks of kStates use.
  // The child exists before the controller is set, so its track has something to bind to.
  Animator& Make(const char* controller, const char* name = "Figure") {
    GameObject* o = world->CreateObject(name);
    body_ = world->CreateObject("Body", o);
    auto* a = o->AddComponent<Animator>();
    a->controller = Controller(controller);
    return *a;
  }
  float BodyY() const { return body_->transform().localPosition().y; }

  test::TestWorld world;
  // Points to the child from the latest Make call, so after two calls BodyY reads the second
  // figure. The world owns the object.
  GameObject* body_ = nullptr;
};

TEST_F(AnimatorWorld, PlayJumpsAndStateInfoFollowsSpeed) {
  Animator& a = Make(kStates);
  // No frame has run yet: the default state is already reported on the first question.
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("idle")) << "starts in the default state";
  world.Seconds(0.5f);
  EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-3f);

  a.Play("rise");
  world.Seconds(0.5f);
  AnimatorStateInfo info = a.GetCurrentAnimatorStateInfo(0);
  EXPECT_TRUE(info.IsName("rise"));
  EXPECT_FALSE(info.IsName("idle"));
  // The clip is 2 s long and the state plays at speed 2, so one pass takes 1 s. After 0.5 s that
  // is normalised time 0.5, and Body is halfway up at y = 1.
  EXPECT_FLOAT_EQ(info.length, 1.0f) << "clip length / state speed";
  EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-3f);
  EXPECT_NEAR(BodyY(), 1.0f, 1e-3f);

  // Both speeds multiply: 0.2 s * 2 * 2 = 0.8 s of clip, or 0.4 of its length, on top of the 0.5
  // already played.
  a.speed = 2;
  world.Seconds(0.2f);
  EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.9f, 1e-3f);
  world.Seconds(1.0f);
  EXPECT_NEAR(BodyY(), 2.0f, 1e-5f) << "a clip that does not loop holds its last pose";
  EXPECT_GT(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f)
      << "normalised time runs on past the end";

  a.speed = -1;
  // Kept so that the next check can show time standing still, rather than running backwards.
  const float before = a.GetCurrentAnimatorStateInfo(0).normalizedTime;
  world.Seconds(0.2f);
  EXPECT_FLOAT_EQ(a.GetCurrentAnimatorStateInfo(0).normalizedTime, before)
      << "negative speed counts as 0";
}

TEST_F(AnimatorWorld, RelativeClipsBuildOnTheAuthoredPose) {
  Animator& a = Make(kStates);
  body_->transform().SetLocalPosition(Vec3(5, 0, 0));
  body_->transform().SetLocalEulerAngles(Vec3(0, 30, 0));
  // Takes the pose just set as the one relative clips build on. Both axes of proof follow from it:
  // position (5, 0, 0) plus the lift of 1 in y, and yaw 30 + 90 = 120.
  a.Rebind();
  a.Play("lift");
  world.Seconds(1.0f);
  EXPECT_NEAR(glm::distance(body_->transform().localPosition(), Vec3(5, 1, 0)), 0.0f, 1e-4f);
  EXPECT_NEAR(body_->transform().localEulerAngles().y, 120.0f, 1e-2f);
}

// Tracks are matched to children by path, and a track without a child is passed over. Changing
// state looks the children up again, so an object created after the first frames is found without
// calling Rebind.
TEST_F(AnimatorWorld, ChildrenAddedLaterArePickedUpWhenTheStateChanges) {
  GameObject* o = world->CreateObject("Late");
  auto* a = o->AddComponent<Animator>();
  a->controller = Controller(kStates);
  world.Frames(2);  // bound without a "Body": nothing to move, nothing said
  GameObject* body = world->CreateObject("Body", o);
  a->Play("up");
  world.Frames(1);
  EXPECT_FLOAT_EQ(body->transform().localPosition().y, 1.0f);
}

TEST_F(AnimatorWorld, CrossFadeKeepsTheStateBeingLeftCurrentUntilItEnds) {
  Animator& a = Make(kStates);
  world.Frames(1);
  // The duration is in seconds here, while CrossFade takes a fraction of the state being left.
  a.CrossFadeInFixedTime("up", 0.4f);
  world.Seconds(0.2f);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("idle"));
  EXPECT_TRUE(a.GetNextAnimatorStateInfo(0).IsName("up"));
  EXPECT_TRUE(a.IsInTransition(0));
  // "idle" holds Body at 0 and "up" at 1, so 0.2 s into a 0.4 s fade gives 0.5.
  EXPECT_NEAR(BodyY(), 0.5f, 1e-3f) << "halfway through the fade, halfway between the poses";
  world.Seconds(0.2f);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("up"));
  EXPECT_FALSE(a.IsInTransition(0));
  // Outside a transition the next state's info is still returned, with an empty name.
  EXPECT_TRUE(a.GetNextAnimatorStateInfo(0).name.empty());
  EXPECT_NEAR(BodyY(), 1.0f, 1e-5f);

  // Fading to the state playing changes nothing; normalised durations scale the state left.
  a.CrossFade("up", 0.5f);
  EXPECT_FALSE(a.IsInTransition(0));
  a.CrossFade("idle", 0.25f);  // "up" is 1 s long: a 0.25 s fade
  world.Seconds(0.2f);
  EXPECT_TRUE(a.IsInTransition(0));
  // 0.26 s in total, just past the 0.25 s fade.
  world.Seconds(0.06f);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("idle"));
}

// A third state arriving mid-fade leaves three poses in play. The blended pose reached so far
// becomes the start of the new fade, and the state that was coming in takes over as current.
TEST_F(AnimatorWorld, InterruptedFadeGoesOnFromThePoseWithoutAJump) {
  Animator& a = Make(kStates);
  world.Frames(1);
  a.CrossFadeInFixedTime("up", 0.4f);
  world.Seconds(0.2f);
  // About 0.5, the pose on screen when the fade is interrupted. The new fade has to leave from
  // this value, not from the full "up" pose at 1.
  const float mid = BodyY();
  a.CrossFadeInFixedTime("up", 0.4f);  // the state already faded to: ignored
  a.CrossFadeInFixedTime("hold", 1.0f);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("up"))
      << "the state that was coming in is left now";
  EXPECT_TRUE(a.GetNextAnimatorStateInfo(0).IsName("hold"));
  world.Frames(1);
  // After one frame of a 1 s fade the weight equals the frame time, so Body has gone that fraction
  // of the way from mid to 4. Starting from y = 1 instead would show up here as a jump.
  EXPECT_NEAR(BodyY(), mid + (4.0f - mid) * test::kTestDt, 1e-3f);
  world.Seconds(1.0f);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("hold"));
  EXPECT_NEAR(BodyY(), 4.0f, 1e-5f);
}

TEST_F(AnimatorWorld, StatesMoveOnToTheirNextStateAndUnknownNamesWarnOnce) {
  Animator& a = Make(kStates);
  a.Play("go");
  // "go" lasts 0.5 s: still current at 0.4 and over at 0.52. Its fade of 0 makes the change to
  // "hold" immediate, with no transition to wait for.
  world.Seconds(0.4f);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("go"));
  world.Seconds(0.12f);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("hold"));

  LogCapture log;
  a.Play("nope");
  a.CrossFade("nope", 0.2f);
  // Play and CrossFade share one warning per unknown name, and neither disturbs the state that is
  // playing.
  EXPECT_EQ(log.Count("Animator on \"Figure\": controller \"test\" has no state \"nope\""), 1);
  EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("hold"));
}

// "turn" has a single key, so its yaw speed is the same 90 degrees per second throughout. "still"
// has no root motion at all, which is how the tests see what a receiver is told when there is
// nothing to apply.
constexpr const char* kRun = R"({"default": "run", "states": {
  "run": {"clip": {"length": 0.8, "loop": true, "rootMotion": [[0, [0, 0, 3]], [1, [0, 0, 3]]]}},
  "turn": {"clip": {"length": 1, "loop": true, "rootMotion": [[0, [0, 0, 0], 90]]}},
  "still": {"clip": {"length": 1, "loop": true}}
}})";

// Stands in for the navigation agent: velocity = displacement / frame time.
class FakeAgent : public Behaviour, public RootMotionReceiver {
  HUSH_COMPONENT(FakeAgent, Behaviour)
 public:
  // Recovers a speed from the frame's displacement: 0.05 units in 1/60 s is 3 units per second. A
  // frame time of 0 gives zero velocity instead of a division by zero. The rotation is ignored
  // because the tests look at movement alone.
  void ApplyRootMotion(const Vec3& dp, const Quat&, float dt) override {
    velocity = dt > 0 ? dp / dt : Vec3(0);
    ++calls;
  }
  Vec3 velocity{0};
  int calls = 0;
};

// Takes root motion itself, as the ghost's script may.
class MoveHandler : public Behaviour {
  HUSH_COMPONENT(MoveHandler, Behaviour)
 public:
  // Reads the displacement from the Animator on the same object, so the sum is right only if the
  // animator has worked out this frame's delta before it calls the handler.
  void OnAnimatorMove() override {
    total += GetComponent<Animator>()->deltaPosition();
    ++calls;
  }
  Vec3 total{0};
  int calls = 0;
};

TEST_F(AnimatorWorld, RootMotionMovesTheTransformOnlyWhenApplied) {
  Animator& a = Make(kRun);
  // The clip moves along local +z, and a yaw of 90 degrees turns that to world +x. A delta left in
  // local space would fail the checks on x below.
  a.transform().SetEulerAngles(Vec3(0, 90, 0));  // facing +x
  world.Seconds(1.0f);
  EXPECT_NEAR(glm::length(a.transform().position()), 0.0f, 1e-6f) << "root motion not applied";
  // The delta is worked out even while it is not applied, so scripts can read it either way.
  EXPECT_NEAR(a.deltaPosition().x, 3.0f * test::kTestDt, 1e-4f) << "world space: along the facing";

  a.applyRootMotion = true;
  world.Seconds(1.0f);
  EXPECT_NEAR(a.transform().position().x, 3.0f, 1e-3f);
  EXPECT_NEAR(a.transform().position().z, 0.0f, 1e-3f);

  a.Play("turn");
  world.Seconds(1.0f);
  // Starts from the facing of 90 set above and adds one second of turning.
  EXPECT_NEAR(a.transform().eulerAngles().y, 180.0f, 0.1f) << "90 degrees per second of yaw";
}

TEST_F(AnimatorWorld, RootMotionBecomesTheAgentsVelocity) {
  Animator& a = Make(kRun);
  a.applyRootMotion = true;
  // The agent is added after the animator and is never handed to it; being a RootMotionReceiver on
  // the same object is enough to be given the motion.
  auto* agent = a.gameObject().AddComponent<FakeAgent>();
  world.Seconds(0.5f);
  EXPECT_NEAR(agent->velocity.z, 3.0f, 1e-3f) << "about 3 units a second at speed 1";
  // 3 units per second * 1.2 = 3.6.
  a.speed = 1.2f;
  world.Frames(2);
  EXPECT_NEAR(agent->velocity.z, 3.6f, 1e-3f) << "faster playback, faster ground speed";
  EXPECT_FLOAT_EQ(a.transform().position().z, 0.0f)
      << "the agent moves the object, not the animator";
  a.Play("still");
  world.Frames(2);
  // The fake keeps its last velocity until it is called again. Reading 0 therefore means the
  // animator goes on calling the receiver with no displacement; if it skipped states without root
  // motion, the agent would coast on at 3.6.
  EXPECT_FLOAT_EQ(agent->velocity.z, 0.0f) << "a state without root motion stops the agent";

  // A handler of OnAnimatorMove takes precedence over the agent.
  auto* handler = a.gameObject().AddComponent<MoveHandler>();
  a.Play("run");
  // Taken just before the run so that even one further call to the agent is noticed.
  const int agentCalls = agent->calls;
  world.Seconds(1.0f);
  EXPECT_EQ(agent->calls, agentCalls);
  EXPECT_GT(handler->calls, 0);
  EXPECT_NEAR(handler->total.z, 3.6f, 0.1f);

  // With the handler and the agent switched off, the transform takes the motion again.
  handler->SetEnabled(false);
  agent->SetEnabled(false);
  world.Seconds(1.0f);
  // Disabled components are passed over when the target is chosen. The transform had stayed at z =
  // 0 while the others took the motion, so one second at 3 * 1.2 gives exactly this distance.
  EXPECT_NEAR(a.transform().position().z, 3.6f, 1e-3f);
}

// Receives clip events.
class EventSink : public Behaviour {
  HUSH_COMPONENT(EventSink, Behaviour)
 public:
  // Events name their function as text, and these registered names are what the text is matched
  // against. A method missing from this list could not be reached from a clip.
  static void Reflect(TypeBuilder<EventSink>& t) {
    t.Method("Tick", &EventSink::Tick)
        .Method("Wake", &EventSink::Wake)
        .Method("Quiet", &EventSink::Quiet);
  }
  // The arguments come from the event's "args" in order. The text arrives as a view and is copied
  // into a string, so it can be checked after the call.
  void Tick(int n, std::string_view s) {
    ticks += n;
    last = s;
  }
  void Wake() { ++wakes; }
  // Optionally switches another animator off from inside an event, which is to say while animators
  // are being stepped.
  void Quiet() {
    ++quiets;
    if (other) other->SetEnabled(false);
  }
  int ticks = 0, wakes = 0, quiets = 0;
  std::string last;
  Animator* other = nullptr;
};

// A function may be written plain or with the component type in front, as in "EventSink.Wake".
// "wake" has events at both ends of a clip that does not loop, the two places where an event is
// most easily dropped or repeated.
constexpr const char* kEvents = R"({"default": "beat", "states": {
  "beat": {"clip": {"length": 0.5, "loop": true, "events": [{"time": 0.25, "function": "Tick", "args": [2, "beat"]}]}},
  "wake": {"clip": {"length": 0.4, "events": [{"time": 0, "function": "EventSink.Wake"}, {"time": 0.4, "function": "Wake"}]}},
  "lost": {"clip": {"length": 0.2, "loop": true, "events": [{"time": 0.1, "function": "Nobody"}]}},
  "quiet": {"clip": {"length": 0.2, "loop": true, "events": [{"time": 0.1, "function": "Quiet"}]}}
}})";

TEST_F(AnimatorWorld, EventsFireOncePerPassOnTheObjectOrItsParents) {
  Animator& a = Make(kEvents);
  auto* sink = a.gameObject().AddComponent<EventSink>();
  // The next one would come at 1.25, so two events with the argument 2 make 4.
  world.Seconds(1.2f);  // passes 0.25 and 0.75
  EXPECT_EQ(sink->ticks, 4);
  EXPECT_EQ(sink->last, "beat");

  a.Play("wake");
  // Far past the 0.4 s end: holding the last pose must not fire the end event again.
  world.Seconds(2.0f);
  EXPECT_EQ(sink->wakes, 2) << "the start and the end event, once each";

  // An animator below the receiver (the camera under the player) reaches it.
  GameObject* child = world->CreateObject("Eyes", &a.gameObject());
  auto* eyes = child->AddComponent<Animator>();
  eyes->controller = Controller(kEvents);
  // The first animator is still holding the end of its own "wake", so the two further calls can
  // come only from the child.
  eyes->Play("wake");
  world.Seconds(0.5f);
  EXPECT_EQ(sink->wakes, 4);

  LogCapture log;
  a.Play("lost");
  // Five passes of a 0.2 s loop meet the missing function again and again, yet one warning is
  // logged.
  world.Seconds(1.0f);
  int warnings = 0;
  for (const LogLine& l : log.lines()) warnings += l.text.find("\"Nobody\"") != std::string::npos;
  EXPECT_EQ(warnings, 1) << "an event nobody receives is warned about once";
}

TEST_F(AnimatorWorld, SpeedsOutOfRangeAreRefusedOrHeldAtTheLimit) {
  std::string error;
  EXPECT_EQ(AnimatorController::Parse(
                json::parse(R"({"states": {"a": {"speed": 1e30, "clip": {"length": 1}}}})"), "fast",
                nullptr, error),
            nullptr);
  EXPECT_NE(error.find("\"speed\" must be a number in 0..100"), std::string::npos) << error;

  // A scene may still set the animator's own speed to anything: it warns and plays at 100,
  // so a 0.5 s loop passes at most a few times a frame.
  world->types().Register<EventSink>();
  // Opened before Load because the warning about the speed is expected by the time the scene has
  // loaded.
  LogCapture log;
  ASSERT_TRUE(world.Load(std::string(R"({"scene": "S", "objects": [{"name": "Fast", "components": [
      {"type": "EventSink"}, {"type": "Animator", "speed": 1e30, "controller": )") +
                         kEvents + "}]}]}"));
  EXPECT_TRUE(log.Contains("Animator on /Fast: speed 1e+30 is outside 0..100")) << "warned";
  auto* sink = world.Find("/Fast")->GetComponent<EventSink>();
  world.Seconds(0.5f);
  EXPECT_GT(sink->ticks, 0);
  // Each event adds 2, at most five passes count in one frame, and 31 frames are allowed for the
  // half second: 310 at most. Unlimited speed would pass far more.
  EXPECT_LE(sink->ticks, 2 * 5 * 31) << "at most five passes' events per frame";
}

// The animator switched off belongs to the same system and waits in the same round of stepping.
// The round has to survive losing a member halfway and still serve the one that remains.
TEST_F(AnimatorWorld, HandlersMaySwitchAnimatorsOffMidStep) {
  Animator& first = Make(kEvents, "First");
  Animator& second = Make(kEvents, "Second");
  auto* sink = first.gameObject().AddComponent<EventSink>();
  sink->other = &second;
  first.Play("quiet");
  second.Play("quiet");
  // Gives the second animator a receiver of its own. Its "other" is null, so its event switches
  // nothing off.
  second.gameObject().AddComponent<EventSink>();
  world.Seconds(0.5f);
  EXPECT_FALSE(second.isActiveAndEnabled());
  // Events fall at 0.1 and 0.3 within the half second, so two calls show that the first animator
  // kept playing after it had disabled the second.
  EXPECT_GE(sink->quiets, 2) << "the first animator goes on stepping";
  // The system counts enabled animators only: switching one off takes it out, and switching it on
  // again puts it back.
  EXPECT_EQ(world->System<AnimationSystem>().animatorCount(), 1);
  second.SetEnabled(true);
  EXPECT_EQ(world->System<AnimationSystem>().animatorCount(), 2);
}

TEST_F(AnimatorWorld, ControllersAndStateComeFromSceneFiles) {
  ASSERT_TRUE(world.Load(R"({"scene": "S", "objects": [{"name": "Cam", "components": [
      {"type": "Animator", "speed": 0.5, "applyRootMotion": true, "controller": {"default": "a", "states": {
          "a": {"clip": {"length": 1, "loop": true, "tracks": [{"path": "Lens", "rotation": [[0, [0, 0, 0]], [1, [0, 0, 90]]]}]}}}}}],
      "children": [{"name": "Lens"}]}]})"));
  auto* a = world.Find("/Cam")->GetComponent<Animator>();
  ASSERT_TRUE(a && a->controller);
  EXPECT_FLOAT_EQ(a->speed, 0.5f);
  EXPECT_TRUE(a->applyRootMotion);
  world.Seconds(1.0f);
  // One second at speed 0.5 reaches the middle of the 1 s clip, and half of 90 is 45.
  EXPECT_NEAR(world.Find("/Cam/Lens")->transform().localEulerAngles().z, 45.0f, 0.1f);
  WriteContext ctx{&world.engine()};
  // The state name can be read through reflection as a field, written out as plain JSON text.
  EXPECT_EQ(a->type().FindField("state")->write(a, ctx), "a");

  const LoadResult bad = world->scenes().LoadSceneText(
      R"({"scene": "B", "objects": [{"name": "X", "components": [{"type": "Animator", "controller": {"states": {"a": {"clip": {"loop": true}}}}}]}]})",
      "bad.json");
  // The fault lies in a clip inside a state inside a controller. The whole load fails, and the
  // clip parser's own reason reaches the caller.
  EXPECT_FALSE(bad.ok);
  EXPECT_NE(bad.error.find("\"length\""), std::string::npos) << bad.error;
}

}  // namespace
}  // namespace hush
