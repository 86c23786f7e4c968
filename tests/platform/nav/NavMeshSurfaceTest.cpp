/*
 * Covers baking through a NavMeshSurface: work spread over frames, the switch to a new mesh, which
 * geometry is collected, area modifiers, clamped settings and calls by method name. Tests about
 * progress start BuildNavMesh and step frames until it is done; others use BuildNavMeshNow, which
 * finishes within the call. Results are read from the surface's data, from the navigation system
 * that serves the active mesh, or from agents walking on it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "NavSceneFixture.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavMeshModifier.h"

namespace hush::test {
namespace {

// A mask has one bit per area index, so this one admits Walkable polygons and no others.
constexpr int kWalkableMask = 1 << NavAreas::kWalkable;

TEST_F(NavSceneTest, BuildNavMeshBakesAFewTilesPerFrame) {
  // 40 x 40 units in 32-voxel tiles: about a hundred tiles, ten per frame.
  ASSERT_TRUE(world.Load(SceneOf(Surface(Box("Floor", Vec3(0, -0.25f, 0), Vec3(40, 0.5f, 40)),
                                         R"(, "tileSize": 32, "tilesPerFrame": 10)"))));
  NavMeshSurface* s = surface();
  RoutineHandle bake = s->BuildNavMesh();
  EXPECT_TRUE(bake.running());
  EXPECT_FALSE(s->HasData());
  int frames = 0;
  // The cap makes a bake that never finishes fail the test instead of hanging it.
  while (!s->HasData() && frames < 100) {
    world.Frames(1);
    ++frames;
  }
  EXPECT_TRUE(s->HasData());
  EXPECT_FALSE(bake.running());
  // About a hundred tiles at ten per frame take ten frames; the range leaves room for the exact
  // tile count and for setup.
  EXPECT_GE(frames, 8);
  EXPECT_LE(frames, 12);
  const NavSummary sum = nav().Summary();
  EXPECT_GE(sum.tiles, 90);
  // The floor ends at 20 on each side, and the mesh stops short of the edge by the agent's radius,
  // about 0.4.
  EXPECT_NEAR(sum.boundsMin.x, -19.6f, 0.2f);
  EXPECT_NEAR(sum.boundsMax.z, 19.6f, 0.2f);
}

TEST_F(NavSceneTest, RebuildAfterARoomIsAddedServesEveryAgent) {
  // Two rooms with a gap between them; the bridge is switched off at first.
  const std::string rooms =
      Box("RoomA", Vec3(0, -0.25f, 0), Vec3(8, 0.5f, 8)) + "," +
      Box("RoomB", Vec3(0, -0.25f, 14), Vec3(8, 0.5f, 8)) + "," +
      R"({"name": "Bridge", "active": false, "position": [0, -0.25, 7], "scale": [2, 0.5, 6],
                                "components": [{"type": "TestBox"}]})";
  // Room A ends at z = 4 and room B starts at z = 10, a gap that the bridge, 6 long around z = 7,
  // fills exactly. Small tiles at four per frame keep the rebuild going for more than one frame.
  LoadAndBake(Surface(rooms, R"(, "tileSize": 16, "tilesPerFrame": 4)") + "," +
              Agent("A", Vec3(-2, 0, 0)) + "," + Agent("B", Vec3(2, 0, 0)));
  NavMeshAgent* a = agent("/A");
  NavMeshAgent* b = agent("/B");
  a->SetDestination(Vec3(-2, 0, 14));
  b->SetDestination(Vec3(2, 0, 14));
  EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathPartial);
  EXPECT_EQ(b->pathStatus(), NavMeshPathStatus::PathPartial);
  // Kept to tell the old mesh from the new one by identity.
  const auto before = surface()->navMeshData();

  world.Find("/Level/Bridge")->SetActive(true);
  surface()->BuildNavMesh();
  world.Frames(1);
  EXPECT_EQ(surface()->navMeshData(), before) << "the old mesh serves until the new one is done";
  // The bridge is already active, but paths depend on the baked mesh and not on the scene, so
  // nothing changes yet.
  EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathPartial);
  while (surface()->building()) world.Frames(1);
  EXPECT_NE(surface()->navMeshData(), before);
  // Neither agent was given its destination again; both must replan once the new mesh takes over.
  EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
  EXPECT_EQ(b->pathStatus(), NavMeshPathStatus::PathComplete);
  world.Seconds(12);
  EXPECT_LT(glm::distance(world.Find("/A")->transform().position(), Vec3(-2, 0, 14)), 0.3f);
  EXPECT_LT(glm::distance(world.Find("/B")->transform().position(), Vec3(2, 0, 14)), 0.3f);
}

TEST_F(NavSceneTest, ModifiersMarkGeometryNotWalkableOrAnotherArea) {
  // Three pads 0.2 high on the floor: plain, not walkable, and Jump.
  LoadAndBake(Surface(
      Box("Floor", Vec3(0, -0.25f, 0), Vec3(20, 0.5f, 8)) + "," +
      Box("Plain", Vec3(-6, 0.1f, 0), Vec3(3, 0.2f, 3)) + "," +
      Box("Blocked", Vec3(0, 0.1f, 0), Vec3(3, 0.2f, 3), R"(, {"type": "NavMeshModifier"})") + "," +
      Box("Jumpy", Vec3(6, 0.1f, 0), Vec3(3, 0.2f, 3),
          R"(, {"type": "NavMeshModifier", "area": 2})")));
  NavMeshHit hit;
  // The Jumpy pad is marked with area number 2 in the scene, so this also checks that the name
  // leads to the same number.
  const int jump = 1 << NavMesh::GetAreaFromName("Jump");
  struct Case {
    const char* name;
    Vec3 at;
    int mask;
    bool found;
    float y;
  } cases[] = {
      {"plain pad is walkable", Vec3(-6, 0.2f, 0), kWalkableMask, true, 0.2f},
      {"blocked pad has no polygons", Vec3(0, 0.2f, 0), NavMesh::AllAreas, false, 0},
      {"jump pad is not Walkable", Vec3(6, 0.2f, 0), kWalkableMask, false, 0},
      {"jump pad answers its own mask", Vec3(6, 0.2f, 0), jump, true, 0.2f},
  };
  for (const Case& c : cases) {
    // Each pad is 3 wide, so the plain floor around it is 1.5 from the sampled centre, beyond the
    // search distance of 0.3. A miss is therefore about the pad itself.
    EXPECT_EQ(NavMesh::SamplePosition(world.engine(), c.at, hit, 0.3f, c.mask), c.found) << c.name;
    if (c.found) {
      // The mesh floats up to two voxels above what it was baked from.
      EXPECT_NEAR(hit.position.y, c.y + 0.1f, 0.12f) << c.name;
      // The point must be found straight below or above, not slid sideways to a neighbouring
      // polygon.
      EXPECT_NEAR(hit.position.x, c.at.x, 0.05f) << c.name;
    }
  }
  EXPECT_EQ(NavMesh::GetAreaFromName("Walkable"), 0);
  // Names are case-sensitive and an unknown one gives -1, which must not be used as a shift count
  // when a mask is built.
  EXPECT_EQ(NavMesh::GetAreaFromName("walkable"), -1);
}

TEST_F(NavSceneTest, CollectsChildrenOnChosenLayersAndNeverAgents) {
  // A floor outside the surface, a floor inside on layer 3, and an agent standing on it
  // whose body mesh must not carve a hole.
  ASSERT_TRUE(world.Load(SceneOf(
      Box("Outside", Vec3(30, -0.25f, 0), Vec3(8, 0.5f, 8)) + "," +
      Surface(R"({"name": "Floor", "layer": 3, "position": [0, -0.25, 0], "scale": [8, 0.5, 8],
                  "components": [{"type": "TestBox"}]},
                 {"name": "Ghost", "position": [0, 1, 0], "scale": [1, 2, 1],
                  "components": [{"type": "TestBox"}, {"type": "NavMeshAgent"}]})",
              R"(, "collectObjects": 2)"))));
  NavMeshHit hit;
  surface()->BuildNavMeshNow();
  // The ghost's body covers x and z from -0.5 to 0.5, so a hole cut for it would leave nothing
  // within 0.2 of this point.
  EXPECT_TRUE(nav().SamplePosition(Vec3(0, 0, 0), hit, 0.2f, NavMesh::AllAreas))
      << "agent's body carved the mesh";
  EXPECT_FALSE(nav().SamplePosition(Vec3(30, 0, 0), hit, 0.5f, NavMesh::AllAreas))
      << "collected outside its children";

  // Clears the bit of layer 3 alone. That is the floor's layer, so no geometry is left to bake.
  surface()->layerMask = ~(1 << 3);
  LogCapture log;
  surface()->BuildNavMeshNow();
  // A bake that finds nothing still counts as data, with zero polygons, so HasData doesn't promise
  // that there is anywhere to walk.
  EXPECT_TRUE(surface()->HasData());
  EXPECT_EQ(surface()->navMeshData()->polygonCount(), 0);
  EXPECT_TRUE(log.Contains("nothing walkable to bake"));
  EXPECT_FALSE(nav().SamplePosition(Vec3(0, 0, 0), hit, 0.5f, NavMesh::AllAreas));
}

TEST_F(NavSceneTest, SummaryAndDebugTrianglesDescribeTheActiveMesh) {
  nlohmann::json summary = nlohmann::json::object();
  // Called on a world with no scene loaded, which has to work as well.
  world->Summarize(summary);
  ASSERT_TRUE(world.Load(SceneOf(Surface(Box("Floor", Vec3(0, -0.25f, 0), Vec3(10, 0.5f, 6))))));
  world->Summarize(summary);
  EXPECT_EQ(summary["navigation"]["hasMesh"], false);
  surface()->BuildNavMeshNow();
  world->Summarize(summary);
  const auto& n = summary["navigation"];
  EXPECT_EQ(n["hasMesh"], true);
  EXPECT_GE(n["polygons"].get<int>(), 1);
  // The floor's edges at -5 and 3 move in by the 0.4 margin, to -4.6 and 2.6.
  EXPECT_NEAR(n["boundsMin"][0].get<float>(), -4.6f, 0.15f);
  EXPECT_NEAR(n["boundsMax"][2].get<float>(), 2.6f, 0.15f);
  EXPECT_EQ(n["surfaces"], 1);

  std::vector<Vec3> tris;
  nav().AppendDebugTriangles(tris);
  // A flat list, three points to a triangle.
  ASSERT_EQ(tris.size() % 3, 0u);
  float area = 0;
  for (size_t i = 0; i < tris.size(); i += 3)
    area += 0.5f * glm::length(glm::cross(tris[i + 1] - tris[i], tris[i + 2] - tris[i]));
  // 9.2 * 5.2 is 47.84. Overlapping or missing triangles would shift the sum even where the bounds
  // still agree.
  EXPECT_NEAR(area, 9.2f * 5.2f, 1.0f) << "the floor less the radius margin";

  const uint32_t version = nav().meshVersion();
  world.Find("/Level")->SetActive(false);
  EXPECT_FALSE(nav().hasMesh()) << "a switched-off surface stops serving";
  // The version must change when a mesh goes away as well as when one arrives, or a reader that
  // compares versions would keep using the old one.
  EXPECT_NE(nav().meshVersion(), version);
}

TEST_F(NavSceneTest, BadSettingsAreClampedWithOneLine) {
  ASSERT_TRUE(
      world.Load(SceneOf(Surface(Box("Floor", Vec3(0, -0.25f, 0), Vec3(10, 0.5f, 10)),
                                 R"(, "agentRadius": -1, "agentSlope": 120, "tileSize": 3)"))));
  LogCapture log;
  surface()->BuildNavMeshNow();
  // Three settings are out of range but share a single line. The capture starts after loading, so
  // this counts what the bake itself logs.
  EXPECT_EQ(log.Count("NavMeshSurface 'Level': bake settings out of range were clamped"), 1);
  EXPECT_TRUE(nav().hasMesh());
  // The clamped values must still give a usable mesh, not merely avoid a failure.
  EXPECT_GT(surface()->navMeshData()->polygonCount(), 0);
}

}  // namespace
}  // namespace hush::test

namespace hush::test {
namespace {

// Scene bindings and the runner's "call" reach the surface and the agent by method name.
TEST_F(NavSceneTest, BuildNavMeshAndSetDestinationAreBindable) {
  ASSERT_TRUE(world.Load(SceneOf(Surface(Corridor(20)) + "," + Agent("A", Vec3(0, 0, 2)))));
  const TypeInfo* surfaceType = world->types().Find("NavMeshSurface");
  const TypeInfo* agentType = world->types().Find("NavMeshAgent");
  ASSERT_TRUE(surfaceType && agentType);
  const MethodInfo* build = surfaceType->FindMethod("BuildNavMesh");
  const MethodInfo* go = agentType->FindMethod("SetDestination");
  ASSERT_TRUE(build && go);
  // Exactly one parameter, a vector; a changed signature would break callers that go by name.
  ASSERT_EQ(go->params, std::vector<ArgKind>{ArgKind::Vector});
  build->invoke(static_cast<Component*>(surface()), {});
  while (surface()->building()) world.Frames(1);
  ASSERT_TRUE(surface()->HasData());
  const MethodArg target = Vec3(0, 0, 15);
  // The span only points at `target`, which therefore has to be a named variable that outlives the
  // call. The methods take the component as its base type, hence the cast.
  go->invoke(static_cast<Component*>(agent("/A")), std::span<const MethodArg>(&target, 1));
  EXPECT_TRUE(agent("/A")->hasPath());
  world.Seconds(6);
  EXPECT_NEAR(world.Find("/A")->transform().position().z, 15, 0.1f);
}

}  // namespace
}  // namespace hush::test
