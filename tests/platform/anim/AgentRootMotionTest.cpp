// Root motion into the real navigation agent on a baked mesh: the agent walks its path at the
// animation's pace (velocity = displacement / frame time), so playback speed is ground speed.

#include <gtest/gtest.h>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/RegisterAnim.h"
#include "platform/nav/NavSceneFixture.h"

namespace hush {
namespace {

class AgentRootMotion : public test::NavSceneTest {
 protected:
  AgentRootMotion() { RegisterAnimTypes(world->types()); }
};

TEST_F(AgentRootMotion, TheGhostsRunSetsHerPaceOnThePath) {
  LoadAndBake(test::Surface(test::Corridor(60)) + "," +
              R"({"name": "Ghost", "position": [0, 0, 2], "components": [
                   {"type": "NavMeshAgent", "speed": 10, "angularSpeed": 720},
                   {"type": "Animator", "controller": "ghost"}]})");
  GameObject* ghost = world.Find("/Ghost");
  auto* anim = ghost->GetComponent<Animator>();
  NavMeshAgent* a = agent("/Ghost");
  ASSERT_TRUE(a->SetDestination(Vec3(0, 0, 58)));
  anim->CrossFade("run_forward", 0.08f);
  world.Seconds(1.0f);  // through the fade and up to pace

  const struct { float speed, pace; } cases[] = {{1.0f, 3.0f}, {1.2f, 3.6f}, {0.8f, 2.4f}};
  for (auto c : cases) {
    SCOPED_TRACE(testing::Message() << "animator speed " << c.speed);
    anim->speed = c.speed;
    world.Seconds(0.5f);
    const float z0 = ghost->transform().position().z;
    world.Seconds(2.0f);
    EXPECT_NEAR((ghost->transform().position().z - z0) / 2.0f, c.pace, 0.1f)
        << "not the agent's own 10";
    EXPECT_NEAR(glm::length(a->velocity()), c.pace, 0.05f);
  }
  anim->CrossFade("_idle", 0.1f);
  world.Seconds(1.0f);
  EXPECT_NEAR(glm::length(a->velocity()), 0.0f, 1e-3f) << "no root motion, no movement";
}

}  // namespace
}  // namespace hush
