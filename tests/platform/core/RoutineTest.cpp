/*
 * Checks when coroutine routines resume, what ends them and how they wait on one another. Runner
 * offers one small routine per kind of wait, and most of them append a stamp with the frame number
 * to a shared log, which the tests compare with the expected order. The fixture has already run
 * frame 1 when a test starts, so a wait of n frames ends on frame n + 1. Frames advance the clock
 * by 0.02 s before scaling.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "platform/reflect/TypeBuilder.h"

namespace hush::test {
namespace {

// A component whose routines record when they resume (frame number and phase).
class Runner : public Behaviour {
  HUSH_COMPONENT(Runner, Behaviour)
 public:
  std::vector<std::string> log;
  bool flag = false;
  // Logged by Fixed() to show that the routine resumes after the FixedUpdate of the same physics
  // step.
  int fixedCount = 0;

  void FixedUpdate() override { ++fixedCount; }

  std::string Stamp(const char* what) const {
    return std::string(what) + "@" + std::to_string(engine().clock().frameCount());
  }
  Routine Seconds(float s) {
    log.push_back(Stamp("start"));
    co_await Wait(s);
    log.push_back(Stamp("after"));
  }
  // With n = 0 there is no wait at all, and the stamp is written during StartRoutine.
  Routine Frames(int n) {
    for (int i = 0; i < n; ++i) co_await NextFrame();
    log.push_back(Stamp("frames"));
  }
  Routine Fixed() {
    co_await NextFixedStep();
    log.push_back(Stamp("fixed") + "/" + std::to_string(fixedCount));
  }
  Routine End() {
    co_await EndOfFrame();
    log.push_back(Stamp("end"));
  }
  // The condition keeps a pointer to this component, so the routine must not outlive it;
  // destroying the object ends its routines.
  Routine Until() {
    co_await WaitUntil([this] { return flag; });
    log.push_back(Stamp("until"));
  }
  Routine Child() {
    co_await Wait(0.1f);
    log.push_back(Stamp("child"));
  }
  Routine Parent() {
    co_await Child();
    log.push_back(Stamp("parent"));
  }
  Routine Forever() {
    for (;;) {
      co_await NextFrame();
      log.push_back("tick");
    }
  }
  // Takes the handle by pointer because it is assigned only once StartRoutine has returned. The
  // first wait gives the caller time to store it.
  Routine StopsItself(RoutineHandle* self) {
    co_await NextFrame();
    self->Stop();
    log.push_back("after-stop-call");
    co_await NextFrame();
    log.push_back("never");
  }
  Routine Nested() {
    // Started from inside another routine: runs at once up to its own first wait.
    StartRoutine(Frames(1));
    log.push_back(Stamp("nested-started"));
    co_return;
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world->types().Register<Runner>();
    ASSERT_TRUE(world.Load(
        R"({"scene": "T", "objects": [{"name": "R", "components": [{"type": "Runner"}]}]})"));
    r = world.Find("/R")->GetComponent<Runner>();
    world.Frames(1);  // frame 1: Start
  }
  TestWorld world;
  // Owned by the world; dangling once the object has been destroyed.
  Runner* r = nullptr;
};

// All five start on frame 1, where Seconds logs at once. Frame 2 brings the physics step and then
// the end of frame, and the two-frame wait ends on frame 3. The flag is set after frame 4 and so
// is seen on 5; 0.1 s takes five frames, giving 6.
TEST_F(RoutineTest, EachAwaitableResumesInItsPhase) {
  r->StartRoutine(r->Seconds(0.1f));  // 5 frames of 0.02 s
  r->StartRoutine(r->Frames(2));
  r->StartRoutine(r->Fixed());
  r->StartRoutine(r->End());
  r->StartRoutine(r->Until());
  world.Frames(3);
  r->flag = true;
  world.Frames(4);
  EXPECT_EQ(r->log, (std::vector<std::string>{"start@1", "fixed@2/2", "end@2", "frames@3",
                                              "until@5", "after@6"}));
}

TEST_F(RoutineTest, WaitUsesScaledTime) {
  world->clock().SetTimeScale(0.5f);
  r->StartRoutine(r->Seconds(0.1f));
  world.Frames(9);
  EXPECT_EQ(r->log.size(), 1u);
  world.Frames(1);
  EXPECT_EQ(r->log.back(), "after@11");
}

// A wait ends on the first frame its time is reached, however slow the clock runs: the frames
// of 0.02 s real time needed are the wait over 0.02 s times the scale.
TEST_F(RoutineTest, AWaitEndsWhenItsTimeIsReachedAtAnyTimeScale) {
  const struct {
    const char* name;
    float scale, seconds;
    int frames;
  } rows[] = {
      {"a tenth of a second at full speed", 1.0f, 0.1f, 5},
      {"the same at half speed", 0.5f, 0.1f, 10},
      {"the in-game menu's loading pause, 0.7 s real", 1e-5f, 7e-6f, 35},
      {"a hundred-thousandth of a second at the menu's scale", 1e-5f, 1e-5f, 50},
      {"shorter than that at the headset menu's scale", 1e-6f, 2e-7f, 10},
  };
  // The world is shared by the rows and its frame count keeps growing, so the log's size is
  // checked and not its stamps. At 1e-5 a frame adds 2e-7 s, which makes 7e-6 s last 35 frames.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    world->clock().SetTimeScale(row.scale);
    r->log.clear();
    r->StartRoutine(r->Seconds(row.seconds));
    world.Frames(row.frames - 1);
    EXPECT_EQ(r->log.size(), 1u) << "ended early";
    world.Frames(1);
    EXPECT_EQ(r->log.size(), 2u) << "did not end when its time was reached";
    world.Frames(1);
  }
}

// The parent continues in the very frame its child ends, with no extra frame between them: both
// stamps read 6.
TEST_F(RoutineTest, AwaitingARoutineRunsItAsAChild) {
  r->StartRoutine(r->Parent());
  world.Frames(6);
  EXPECT_EQ(r->log, (std::vector<std::string>{"child@6", "parent@6"}));
}

TEST_F(RoutineTest, StoppingEndsOneRoutineOrAll) {
  RoutineHandle a = r->StartRoutine(r->Forever());
  RoutineHandle b = r->StartRoutine(r->Forever());
  world.Frames(2);
  // Two routines over two frames give 4 ticks; with one stopped, the next two frames add 2 more.
  EXPECT_EQ(r->log.size(), 4u);
  r->StopRoutine(a);
  EXPECT_FALSE(a.running());
  world.Frames(2);
  EXPECT_EQ(r->log.size(), 6u);
  r->StopAllRoutines();
  EXPECT_FALSE(b.running());
  world.Frames(2);
  EXPECT_EQ(r->log.size(), 6u);
  EXPECT_EQ(world->routines().activeCount(), 0u);
}

TEST_F(RoutineTest, ARoutineCanStopItself) {
  RoutineHandle h;
  h = r->StartRoutine(r->StopsItself(&h));
  world.Frames(3);
  // Stop does not cut the body short where it is called. The code runs on to its next co_await and
  // is not resumed from there, so "never" is missing.
  EXPECT_EQ(r->log, (std::vector<std::string>{"after-stop-call"}));
  EXPECT_FALSE(h.running());
}

TEST_F(RoutineTest, DeactivationAndDestructionEndRoutinesButDisablingDoesNot) {
  RoutineHandle h = r->StartRoutine(r->Forever());
  r->SetEnabled(false);
  world.Frames(1);
  EXPECT_TRUE(h.running()) << "switching a component off keeps its routines";
  r->SetEnabled(true);
  r->gameObject().SetActive(false);
  // Deactivation takes effect at once, with no frame needed, and reactivating does not bring the
  // routine back; a new one has to be started.
  EXPECT_FALSE(h.running());
  r->gameObject().SetActive(true);
  h = r->StartRoutine(r->Forever());
  world->Destroy(&r->gameObject());
  world.Frames(1);
  EXPECT_FALSE(h.running());
  EXPECT_EQ(world->routines().activeCount(), 0u);
}

TEST_F(RoutineTest, StartedInsideARoutineOrOnAnInactiveObject) {
  r->StartRoutine(r->Nested());
  world.Frames(1);
  EXPECT_EQ(r->log, (std::vector<std::string>{"nested-started@1", "frames@2"}));
  LogCapture cap;
  r->gameObject().SetActive(false);
  // A refused start still returns a handle, one that reports it is not running, and logs the
  // reason.
  EXPECT_FALSE(r->StartRoutine(r->Forever()).running());
  EXPECT_TRUE(cap.Contains("Routine not started"));
}

class StartsInAwake : public Behaviour {
  HUSH_COMPONENT(StartsInAwake, Behaviour)
 public:
  int resumed = 0;
  void Awake() override { StartRoutine(Later()); }
  Routine Later() {
    co_await Wait(0.05f);
    ++resumed;
  }
};

TEST(RoutineDuringLoad, ARoutineStartedInAwakeRunsAfterTheSceneIsUp) {
  TestWorld world;
  world->types().Register<StartsInAwake>();
  ASSERT_TRUE(world.Load(
      R"({"scene": "T", "objects": [{"name": "A", "components": [{"type": "StartsInAwake"}]}]})"));
  auto* c = world.Find("/A")->GetComponent<StartsInAwake>();
  // The wait of 0.05 s is two and a half frames: two give 0.04 s and are too few, four give 0.08 s
  // and are enough.
  world.Frames(2);
  EXPECT_EQ(c->resumed, 0);
  world.Frames(2);
  EXPECT_EQ(c->resumed, 1);
}

TEST_F(RoutineTest, AwaitingAHandleWaitsForThatRoutine) {
  RoutineHandle other = r->StartRoutine(r->Frames(3));
  // Runner and handle are passed as parameters, which are copied into the coroutine. Captures
  // would stay in the lambda object, and the routine would depend on that object's lifetime.
  auto waiter = [](Runner* self, RoutineHandle h) -> Routine {
    co_await h;
    self->log.push_back(self->Stamp("waited"));
  };
  r->StartRoutine(waiter(r, other));
  world.Frames(4);
  EXPECT_EQ(r->log, (std::vector<std::string>{"frames@4", "waited@4"}));
}

}  // namespace
}  // namespace hush::test
