/*
 * Bakes navigation meshes from scenes made of physics colliders and checks which of them shape the
 * result. Each test writes its scene as JSON text, bakes it, then samples the mesh or sends an
 * agent across it.
 */
#include <gtest/gtest.h>

#include "NavSceneFixture.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/RegisterPhysics.h"

namespace hush::test {
namespace {

// Surfaces bake what the physics world collides with: box colliders, not triggers, not the
// character controller.
class NavColliderTest : public NavSceneTest {
 protected:
  // Registered before a test loads its scene, because the JSON names the collider types.
  NavColliderTest() { RegisterPhysicsTypes(world->types()); }
};

// `extra` is spliced into the BoxCollider object after its size, so it must begin with a comma.
std::string ColliderBox(const std::string& name, Vec3 c, Vec3 s, const std::string& extra = "") {
  return "{\"name\": \"" + name + "\", \"position\": [" + std::to_string(c.x) + "," +
         std::to_string(c.y) + "," + std::to_string(c.z) +
         "], \"components\": [{\"type\": \"BoxCollider\", \"size\": [" + std::to_string(s.x) + "," +
         std::to_string(s.y) + "," + std::to_string(s.z) + "]" + extra + "}]}";
}

TEST_F(NavColliderTest, BakesCollidersAndFollowsAWallThatMoved) {
  // A room split by a wall with a doorway that a sliding wall closes.
  const std::string level =
      R"({"name": "Level", "components": [{"type": "NavMeshSurface", "collectObjects": 2}], "children": [)" +
      ColliderBox("Floor", Vec3(0, -0.25f, 0), Vec3(12, 0.5f, 12)) + "," +
      ColliderBox("WallW", Vec3(-3.5f, 1, 0), Vec3(5, 2, 0.2f)) + "," +
      ColliderBox("WallE", Vec3(3.5f, 1, 0), Vec3(5, 2, 0.2f)) + "," +
      ColliderBox("Slider", Vec3(0, 1, 0), Vec3(2, 2, 0.2f)) + "," +
      ColliderBox("Zone", Vec3(0, 1, 3), Vec3(4, 2, 1), R"(, "isTrigger": true)") + "]}";
  // The walls cover x from -6 to -1 and from 1 to 6, and the slider fills the gap between them
  // exactly. The agent is a sibling of Level, not one of its children.
  LoadAndBake(level + "," + Agent("A", Vec3(0, 0, -4)));
  NavMeshAgent* a = agent("/A");
  NavMeshHit hit;
  // The point lies inside the zone's footprint, z 2.5 to 3.5, so a solid box there would leave no
  // mesh within 0.2.
  EXPECT_TRUE(nav().SamplePosition(Vec3(0, 0, 3), hit, 0.2f, NavMesh::AllAreas))
      << "a trigger blocks nothing";
  a->SetDestination(Vec3(0, 0, 4));
  EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathPartial);

  // Moving the collider doesn't alter the baked mesh; the doorway opens only once the rebuild
  // below is done. No new destination is set, so the agent has to replan by itself.
  world.Find("/Level/Slider")->transform().SetPosition(Vec3(0, 1, -5));
  surface()->BuildNavMesh();
  while (surface()->building()) world.Frames(1);
  EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete) << "the open doorway is used at once";
  world.Seconds(5);
  EXPECT_LT(glm::distance(world.Find("/A")->transform().position(), Vec3(0, 0, 4)), 0.3f);
}

TEST_F(NavColliderTest, TheCharacterControllerIsNotAnObstacle) {
  LoadAndBake(R"({"name": "Level", "components": [{"type": "NavMeshSurface"}], "children": [)" +
              ColliderBox("Floor", Vec3(0, -0.25f, 0), Vec3(8, 0.5f, 8)) + R"(]},
              {"name": "Player", "position": [0, 1, 0], "components": [{"type": "CharacterController"}]})");
  NavMeshHit hit;
  // The controller stands right over this point, so a hole cut for it would make the sample miss.
  EXPECT_TRUE(nav().SamplePosition(Vec3(0, 0, 0), hit, 0.2f, NavMesh::AllAreas));
}

}  // namespace
}  // namespace hush::test
