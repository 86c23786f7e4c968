/*
 * Steps whole scenes frame by frame and checks how a NavMeshAgent follows its path: distance and
 * status, warping, stopping, root motion, avoidance, a mesh that arrives late and bad field
 * values. The usual course is to load a corridor, bake it, set a destination and advance the
 * world. Root motion is tested twice, first with a small component that pushes displacements into
 * the agent, then with the Animator itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "NavSceneFixture.h"
#include "platform/anim/RegisterAnim.h"
#include "platform/reflect/TypeBuilder.h"

namespace hush::test {
namespace {

// Stands in for an animator: each frame it hands the agent a displacement along the
// object's own forward axis, as a walk clip's root motion would.
class RootMotionDriver : public Behaviour {
  HUSH_COMPONENT(RootMotionDriver, Behaviour)
 public:
  float clipSpeed = 1.2f;
  static void Reflect(TypeBuilder<RootMotionDriver>& t) {
    t.Field("clipSpeed", &RootMotionDriver::clipSpeed);
  }
  void Update() override {
    const float dt = engine().clock().deltaTime();
    // The displacement is scaled by the frame time, so a clip speed of 1.2 and a frame of 0.02 s
    // give 0.024 units. The identity rotation adds no turn, which leaves the turning to the agent.
    GetComponent<NavMeshAgent>()->ApplyRootMotion(transform().forward() * clipSpeed * dt,
                                                  Quat(1, 0, 0, 0), dt);
  }
};

class NavMeshAgentTest : public NavSceneTest {
 protected:
  // Scenes refer to components by type name, so the driver has to be registered before any test
  // loads one.
  NavMeshAgentTest() { world->types().Register<RootMotionDriver>(); }
};

// Heading about the y axis in degrees, from -180 to 180: 0 faces +z and 90 faces +x.
float Yaw(const Transform& t) {
  return glm::degrees(std::atan2(t.forward().x, t.forward().z));
}

TEST_F(NavMeshAgentTest, RemainingDistanceShrinksToTheStoppingDistance) {
  LoadAndBake(Surface(Corridor(30)) + "," +
              Agent("A", Vec3(0, 0, 2), R"(, "stoppingDistance": 1.5)"));
  NavMeshAgent* a = agent("/A");
  ASSERT_TRUE(a->SetDestination(Vec3(0, 0, 25)));
  EXPECT_TRUE(a->hasPath());
  EXPECT_FALSE(a->pathPending());
  EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
  // From z = 2 to z = 25, measured to the destination itself and not to the stopping point.
  EXPECT_NEAR(a->remainingDistance(), 23, 0.2f);
  float last = a->remainingDistance();
  for (int i = 0; i < 400; ++i) {
    world.Frames(1);
    // The distance may stand still but not grow, so a detour or overshoot in any single frame
    // fails here.
    ASSERT_LE(a->remainingDistance(), last + 1e-3f) << "frame " << i;
    last = a->remainingDistance();
  }
  EXPECT_NEAR(a->remainingDistance(), 1.5f, 0.05f);
  // 25 less the stopping distance of 1.5.
  EXPECT_NEAR(world.Find("/A")->transform().position().z, 23.5f, 0.1f);
  EXPECT_NEAR(glm::length(a->velocity()), 0, 1e-3f);
  // Arriving doesn't drop the path, so hasPath can't be used to tell whether the agent is still
  // under way.
  EXPECT_TRUE(a->hasPath());
}

TEST_F(NavMeshAgentTest, UnreachableAndOffMeshDestinations) {
  // A platform 3 units up, out of reach, beside the corridor's end.
  LoadAndBake(Surface(Corridor(10) + "," + Box("Plinth", Vec3(5, 1.5f, 9), Vec3(2, 3, 2))) + "," +
              Agent("A", Vec3(0, 0, 1)));
  NavMeshAgent* a = agent("/A");
  // An unreachable goal that lies on the mesh is accepted: the call returns true and only the
  // status says that the path is partial.
  EXPECT_TRUE(a->SetDestination(Vec3(5, 3, 9)));
  EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathPartial);
  world.Seconds(6);
  const Vec3 p = world.Find("/A")->transform().position();
  EXPECT_GT(p.z, 8.5f) << "walks to the reachable point nearest the goal";

  // A goal away from the mesh is refused and also discards the earlier path. The remaining
  // distance then reads 0, so 0 alone doesn't mean the agent has arrived.
  EXPECT_FALSE(a->SetDestination(Vec3(50, 0, 50)));
  EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathInvalid);
  EXPECT_FALSE(a->hasPath());
  EXPECT_EQ(a->remainingDistance(), 0);
  world.Frames(10);
  EXPECT_LT(glm::distance(world.Find("/A")->transform().position(), p), 0.3f)
      << "an invalid goal moves nothing";
}

TEST_F(NavMeshAgentTest, WarpJumpsAndKeepsTheDestination) {
  LoadAndBake(Surface(Corridor(30)) + "," + Agent("A", Vec3(0, 0, 2)));
  NavMeshAgent* a = agent("/A");
  ASSERT_TRUE(a->SetDestination(Vec3(0, 0, 28)));
  world.Frames(5);
  ASSERT_TRUE(a->Warp(Vec3(0, 0, 20)));
  GameObject* o = world.Find("/A");
  // No frame has run since the warp, so position and path must already be up to date; from 20 to
  // the kept goal at 28 leaves 8.
  EXPECT_NEAR(o->transform().position().z, 20, 0.05f);
  EXPECT_TRUE(a->hasPath());
  EXPECT_NEAR(a->remainingDistance(), 8, 0.1f);

  // Nowhere near the mesh: refused, the agent stays.
  LogCapture log;
  EXPECT_FALSE(a->Warp(Vec3(30, 0, 20)));
  EXPECT_TRUE(log.Contains("no navigation mesh near"));
  EXPECT_NEAR(o->transform().position().z, 20, 0.05f);

  // Moving the object by hand is a warp too.
  o->transform().SetPosition(Vec3(0, 0, 10));
  // The agent picks up the outside move during its next frame and may walk a little in it, hence
  // the wider tolerances around 10 and 28 - 10 = 18.
  world.Frames(1);
  EXPECT_NEAR(a->nextPosition().z, 10, 0.2f);
  EXPECT_NEAR(a->remainingDistance(), 18, 0.3f);
}

TEST_F(NavMeshAgentTest, RootMotionSetsTheSpeedAndThePathTheDirection) {
  // Facing -x at the start: the clip pushes sideways, the agent still walks the corridor.
  ASSERT_TRUE(world.Load(
      SceneOf(Surface(Corridor(30)) + "," +
              R"({"name": "A", "position": [0, 0, 2], "euler": [0, 270, 0], "components": [
       {"type": "NavMeshAgent", "speed": 10, "angularSpeed": 360},
       {"type": "RootMotionDriver", "clipSpeed": 1.2}]})")));
  surface()->BuildNavMeshNow();
  NavMeshAgent* a = agent("/A");
  ASSERT_TRUE(a->SetDestination(Vec3(0, 0, 28)));
  GameObject* o = world.Find("/A");
  for (int i = 0; i < 250; ++i) {
    world.Frames(1);
    // Checked in every frame, since an early sideways push could be corrected by the end and go
    // unseen.
    ASSERT_LE(std::fabs(o->transform().position().x), 0.6f + 0.05f)
        << "kept inside the corridor, frame " << i;
  }
  // 5 s at the clip's 1.2 units/s, not the agent's 10.
  EXPECT_NEAR(o->transform().position().z, 2 + 1.2f * 5, 0.3f);
  EXPECT_NEAR(glm::length(a->velocity()), 1.2f, 0.05f);
  // A quarter turn from 270 degrees takes about 0.25 s at 360 degrees per second, well within the
  // run.
  EXPECT_NEAR(Yaw(o->transform()), 0, 2.0f) << "turned towards the corridor";
}

TEST_F(NavMeshAgentTest, TwoAgentsPassInACorridor) {
  LoadAndBake(Surface(Corridor(20), R"(, "agentRadius": 0.4)") + "," +
              Agent("A", Vec3(0, 0, 2), R"(, "radius": 0.4, "speed": 2)") + "," +
              Agent("B", Vec3(0, 0, 18), R"(, "radius": 0.4, "speed": 2)"));
  ASSERT_TRUE(agent("/A")->SetDestination(Vec3(0, 0, 18)));
  ASSERT_TRUE(agent("/B")->SetDestination(Vec3(0, 0, 2)));
  GameObject* a = world.Find("/A");
  GameObject* b = world.Find("/B");
  float closest = 1e9f;
  // 750 frames of 0.02 s are 15 s, enough for 30 units at speed 2. The route is 16 units, so there
  // is time to spare for stepping aside.
  for (int i = 0; i < 750; ++i) {
    world.Frames(1);
    const Vec3 d = a->transform().position() - b->transform().position();
    // Measured on the ground plane only, keeping the smallest gap of the whole run.
    closest = std::min(closest, std::sqrt(d.x * d.x + d.z * d.z));
  }
  EXPECT_GE(closest, 0.8f - 0.05f) << "bodies of radius 0.4 never overlap";
  // Both must arrive; keeping apart by blocking each other would pass the distance check alone.
  EXPECT_LT(agent("/A")->remainingDistance(), 0.1f);
  EXPECT_LT(agent("/B")->remainingDistance(), 0.1f);
  EXPECT_NEAR(a->transform().position().z, 18, 0.2f);
  EXPECT_NEAR(b->transform().position().z, 2, 0.2f);
}

TEST_F(NavMeshAgentTest, StopHaltsAndKeepsThePath) {
  LoadAndBake(Surface(Corridor(30)) + "," + Agent("A", Vec3(0, 0, 2)));
  NavMeshAgent* a = agent("/A");
  ASSERT_TRUE(a->SetDestination(Vec3(0, 0, 28)));
  world.Seconds(1);
  a->Stop();
  // One frame passes before z is noted, and from then on the position must be exactly equal, with
  // no creeping.
  world.Frames(1);
  const float z = world.Find("/A")->transform().position().z;
  world.Seconds(1);
  EXPECT_EQ(world.Find("/A")->transform().position().z, z);
  EXPECT_TRUE(a->isStopped());
  EXPECT_TRUE(a->hasPath());
  // No new destination is given: the agent goes on along the path it kept. ResetPath, below, is
  // the call that discards it.
  a->Resume();
  world.Seconds(1);
  EXPECT_GT(world.Find("/A")->transform().position().z, z + 1);
  a->ResetPath();
  EXPECT_FALSE(a->hasPath());
  EXPECT_EQ(a->remainingDistance(), 0);
}

TEST_F(NavMeshAgentTest, DestinationWaitsForTheFirstMesh) {
  // Loads without baking, so the agent starts with no mesh under it.
  ASSERT_TRUE(world.Load(SceneOf(Surface(Corridor(30)) + "," + Agent("A", Vec3(0, 0, 2)))));
  NavMeshAgent* a = agent("/A");
  // False here doesn't mean the goal is lost. It is kept until a mesh exists, and pathPending
  // tells this case from a refused goal.
  EXPECT_FALSE(a->SetDestination(Vec3(0, 0, 10)));
  EXPECT_TRUE(a->pathPending());
  EXPECT_FALSE(a->isOnNavMesh());
  world.Frames(3);
  EXPECT_TRUE(a->pathPending());
  surface()->BuildNavMeshNow();
  // These checks follow the bake with no frame between, so the agent must be on the mesh and have
  // its path as soon as the bake returns.
  EXPECT_TRUE(a->isOnNavMesh());
  EXPECT_FALSE(a->pathPending());
  EXPECT_TRUE(a->hasPath());
  world.Seconds(6);
  EXPECT_NEAR(world.Find("/A")->transform().position().z, 10, 0.1f);
}

}  // namespace
}  // namespace hush::test

namespace hush::test {
namespace {

TEST_F(NavSceneTest, AgentFieldsOutOfRangeAreNamedOnceAndClamped) {
  LogCapture log;
  LoadAndBake(Surface(Corridor(10)) + "," +
              Agent("A", Vec3(0, 0, 2), R"(, "speed": -3, "radius": 0)"));
  // Both fields share one line. The capture is created before the scene is loaded so that a
  // warning given during loading is counted too.
  EXPECT_EQ(log.Count("NavMeshAgent 'A': speed, radius out of range; clamped"), 1);
  NavMeshAgent* a = agent("/A");
  EXPECT_TRUE(a->SetDestination(Vec3(0, 0, 8)));
  world.Seconds(1);
  EXPECT_NEAR(world.Find("/A")->transform().position().z, 2, 0.01f)
      << "a speed below 0 stands still";
  // Counted again after a second of frames, because a check that ran every frame would flood the
  // log.
  EXPECT_EQ(log.Count("NavMeshAgent 'A': speed, radius out of range; clamped"), 1);
}

}  // namespace
}  // namespace hush::test

namespace hush::test {
namespace {

// The real animator: a looping walk clip whose root moves 1.5 units/s forward.
TEST_F(NavSceneTest, AnimatorRootMotionDrivesTheAgentAlongItsPath) {
  RegisterAnimTypes(world->types());
  // Both root motion keys hold 1.5 along z, so the pace is even throughout the loop. The object
  // starts out facing +x, across the corridor, and has to be turned onto the path.
  ASSERT_TRUE(
      world.Load(SceneOf(Surface(Corridor(30)) + "," + R"({"name": "Ghost", "position": [0, 0, 2],
      "euler": [0, 90, 0], "components": [
        {"type": "NavMeshAgent", "speed": 10, "angularSpeed": 720},
        {"type": "Animator", "controller": {"states": {"run_forward": {"clip": {"length": 1, "loop": true,
          "rootMotion": [[0, [0, 0, 1.5]], [1, [0, 0, 1.5]]]}}}}}]})")));
  surface()->BuildNavMeshNow();
  ASSERT_TRUE(agent("/Ghost")->SetDestination(Vec3(0, 0, 28)));
  world.Seconds(4);
  const Vec3 p = world.Find("/Ghost")->transform().position();
  // 4 s at 1.5 units/s from z = 2 ends near 8; the agent's own speed of 10 would have carried it
  // to the goal.
  EXPECT_NEAR(p.z, 2 + 1.5f * 4, 0.3f) << "the clip's pace, not the agent's speed";
  EXPECT_NEAR(p.x, 0, 0.6f);
  EXPECT_NEAR(glm::length(agent("/Ghost")->velocity()), 1.5f, 0.05f);
}

}  // namespace
}  // namespace hush::test
