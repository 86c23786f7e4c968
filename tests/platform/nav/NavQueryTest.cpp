#include <DetourNavMeshQuery.h>
#include <gtest/gtest.h>

#include "NavTestScenes.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavQuery.h"

namespace hush::test {
namespace {

// A 20 x 20 room with a 12-unit wall across its middle, open at both ends, and a closed
// 4 x 4 box room (an island) in one corner.
class NavQueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NavGeometry g;
    AddFloor(g, 20, 20);
    AddWall(g, 0, 0, 6, 0.25f);
    // Island: floor raised on a 3-unit plinth, unreachable from the room.
    g.AddBox(Vec3(30, 1.5f, 30), Vec3(2, 1.5f, 2), NavAreas::kWalkable);
    data = NavMeshBuilder::Build(std::move(g), NavBuildSettings{});
    ASSERT_TRUE(data);
    query.Bind(data.get());
  }
  std::unique_ptr<NavMeshData> data;
  NavQuery query;
  NavMeshPath path;
};

TEST_F(NavQueryTest, PathGoesAroundTheWall) {
  const Vec3 from(0, 0, -5), to(0, 0, 5);
  ASSERT_EQ(query.CalculatePath(from, to, NavAreas::kAllAreas, path),
            NavMeshPathStatus::PathComplete);
  ASSERT_GE(path.corners().size(), 3u) << "a straight line would cross the wall";
  EXPECT_NEAR(path.corners().front().x, 0, 0.05f);
  EXPECT_NEAR(path.corners().back().z, 5, 0.05f);
  // Around the end of the wall at |x| = 6 plus the agent radius.
  float maxAbsX = 0;
  for (const Vec3& c : path.corners()) maxAbsX = std::max(maxAbsX, std::fabs(c.x));
  EXPECT_GT(maxAbsX, 6.0f);
  EXPECT_LT(maxAbsX, 7.0f);
  EXPECT_GT(path.length(), 2 * std::sqrt(36.0f + 25.0f) - 0.5f);
}

TEST_F(NavQueryTest, UnreachableGoalGivesPartialPathToClosestPoint) {
  ASSERT_EQ(query.CalculatePath(Vec3(0, 0, -5), Vec3(30, 3, 30), NavAreas::kAllAreas, path),
            NavMeshPathStatus::PathPartial);
  ASSERT_FALSE(path.corners().empty());
  const Vec3 end = path.corners().back();
  // On the room's edge that faces the island, 0.4 inside the floor's border.
  EXPECT_NEAR(std::max(end.x, end.z), 9.6f, 0.2f);
  EXPECT_LT(glm::distance(end, Vec3(30, 3, 30)),
            glm::distance(Vec3(0, 0, -5), Vec3(30, 3, 30)) - 10);
}

TEST_F(NavQueryTest, PathsOffTheMeshAreInvalid) {
  struct Case {
    const char* name;
    Vec3 from, to;
  } cases[] = {
      {"goal far away", Vec3(0, 0, -5), Vec3(100, 0, 100)},
      {"goal high above", Vec3(0, 0, -5), Vec3(0, 20, 5)},
      {"start far away", Vec3(-100, 0, 0), Vec3(0, 0, 5)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(query.CalculatePath(c.from, c.to, NavAreas::kAllAreas, path),
              NavMeshPathStatus::PathInvalid)
        << c.name;
    EXPECT_TRUE(path.corners().empty()) << c.name;
  }
  NavQuery unbound;
  EXPECT_EQ(unbound.CalculatePath(Vec3(0), Vec3(1, 0, 1), NavAreas::kAllAreas, path),
            NavMeshPathStatus::PathInvalid);
}

TEST_F(NavQueryTest, SamplePositionRespectsTheDistance) {
  NavMeshHit hit;
  // 1.5 units above the floor: found within 2, not within 1.
  EXPECT_TRUE(query.SamplePosition(Vec3(3, 1.5f, 3), 2.0f, NavAreas::kAllAreas, hit));
  // The mesh floats up to one voxel above the floor.
  EXPECT_NEAR(hit.position.y, 0.05f, 0.1f);
  EXPECT_NEAR(hit.distance, 1.45f, 0.1f);
  EXPECT_EQ(hit.mask, 1 << NavAreas::kWalkable);
  EXPECT_FALSE(query.SamplePosition(Vec3(3, 1.5f, 3), 1.0f, NavAreas::kAllAreas, hit));
  EXPECT_FALSE(hit.hit);
  // Beside the room: the edge is 0.4 inside the floor's border at x = 10.
  EXPECT_TRUE(query.SamplePosition(Vec3(10.5f, 0, 0), 1.2f, NavAreas::kAllAreas, hit));
  EXPECT_NEAR(hit.position.x, 9.6f, 0.15f);
  // The box search would reach a point 1 unit off in x and z, but that is sqrt(2) away.
  EXPECT_FALSE(query.SamplePosition(Vec3(10.6f, 0, 10.6f), 1.2f, NavAreas::kAllAreas, hit));
}

// A slalom: a 4-wide lane with walls reaching in from alternate sides, so every gate bends
// the path. With enough gates the corners outgrow the path's buffer.
std::unique_ptr<NavMeshData> Slalom(int gates) {
  NavGeometry g;
  const float len = 2.0f * static_cast<float>(gates + 1);
  AddFloor(g, 4, len, 0, len * 0.5f);
  AddWall(g, -2.25f, len * 0.5f, 0.25f, len * 0.5f);
  AddWall(g, 2.25f, len * 0.5f, 0.25f, len * 0.5f);
  for (int i = 0; i < gates; ++i)
    AddWall(g, i % 2 ? 0.7f : -0.7f, 2.0f * static_cast<float>(i + 1), 1.3f, 0.25f);
  return NavMeshBuilder::Build(std::move(g), NavBuildSettings{});
}

TEST(NavQuerySlalomTest, CornersBeyondTheBufferMakeAPartialPath) {
  struct Case {
    int gates;
    NavMeshPathStatus status;
  } cases[] = {{10, NavMeshPathStatus::PathComplete}, {200, NavMeshPathStatus::PathPartial}};
  for (const Case& c : cases) {
    auto data = Slalom(c.gates);
    ASSERT_TRUE(data);
    NavQuery query;
    query.Bind(data.get());
    dtQueryFilter filter;
    NavQuery::MakeFilter(NavAreas::kAllAreas, filter);
    const Vec3 to(0, 0, 2.0f * static_cast<float>(c.gates + 1) - 0.5f);
    Vec3 start;
    const uint32_t startRef =
        query.FindNearest(Vec3(0, 0, 0.5f), query.snapExtents(), filter, start);
    ASSERT_NE(startRef, 0u);
    NavMeshPath fast, detour;
    EXPECT_EQ(query.CalculatePathFrom(startRef, start, to, filter, fast), c.status) << c.gates;
    EXPECT_EQ(query.CalculatePathDetour(startRef, start, to, filter, detour), c.status) << c.gates;
    EXPECT_LT(fast.polys_.size(), 1024u) << "the polygons fit; only the corners overflow";
    EXPECT_GE(fast.corners().size(), static_cast<size_t>(c.gates)) << c.gates;
    EXPECT_EQ(fast.corners().size(), detour.corners().size()) << c.gates;
  }
}

}  // namespace
}  // namespace hush::test
