#include "platform/nav/NavGraph.h"

#include <DetourNavMeshQuery.h>
#include <gtest/gtest.h>

#include <string>

#include "NavTestScenes.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavQuery.h"

namespace hush::test {
namespace {

// A 40 x 40 hall cut up by scattered walls, with Jump pads and a walled-off pen, baked in
// small tiles so routes cross many tile borders (where portals are narrowed and Detour
// keeps one search node per side a polygon is entered from).
class NavGraphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NavGeometry g;
    AddFloor(g, 40, 40);
    uint32_t seed = 11;
    auto next = [&seed](int n) {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<int>((seed >> 8) % static_cast<uint32_t>(n));
    };
    for (int i = 0; i < 40; ++i) {
      const float x = static_cast<float>(next(36) - 18), z = static_cast<float>(next(36) - 18);
      if (next(2))
        AddWall(g, x, z, 0.25f, 1.0f + static_cast<float>(next(4)));
      else
        AddWall(g, x, z, 1.0f + static_cast<float>(next(4)), 0.25f);
    }
    for (int i = 0; i < 6; ++i)
      g.AddBox(Vec3(static_cast<float>(next(30) - 15), 0.05f, static_cast<float>(next(30) - 15)),
               Vec3(1.5f, 0.05f, 1.5f), NavAreas::kJump);
    // The pen: a closed 4 x 4 box of walls in a corner.
    AddWall(g, 16, 14, 2.25f, 0.25f);
    AddWall(g, 16, 18, 2.25f, 0.25f);
    AddWall(g, 14, 16, 0.25f, 2.25f);
    AddWall(g, 18, 16, 0.25f, 2.25f);
    NavBuildSettings s;
    s.tileSize = 32;
    data = NavMeshBuilder::Build(std::move(g), s);
    ASSERT_TRUE(data);
    ASSERT_TRUE(data->graph().usable());
    ASSERT_GT(data->tileCount(), 50);
    query.Bind(data.get());
  }
  std::unique_ptr<NavMeshData> data;
  NavQuery query;
};

TEST_F(NavGraphTest, EveryPolygonIsGraphedWithItsRef) {
  const NavGraph& g = data->graph();
  ASSERT_EQ(static_cast<int>(g.polys().size()), data->polygonCount());
  for (size_t i = 0; i < g.polys().size(); ++i) {
    ASSERT_EQ(g.IndexOf(g.polys()[i].ref), static_cast<int>(i));
    for (uint32_t e = 0; e < g.polys()[i].edgeCount; ++e) {
      const NavGraph::Edge& edge = g.edges()[g.polys()[i].firstEdge + e];
      // Every link is mutual.
      EXPECT_NE(g.FindEdge(edge.to, static_cast<uint32_t>(i)), nullptr) << i;
    }
  }
  EXPECT_EQ(g.IndexOf(0), -1);
  EXPECT_EQ(g.IndexOf(0xffffffffu), -1);
}

// The graph search must give exactly the route Detour's findPath + findStraightPath give:
// same polygons, same corners, same status, over many pairs, area filters and costs.
TEST_F(NavGraphTest, PathsMatchDetourExactly) {
  struct Filter {
    const char* name;
    int mask;
    float jumpCost;
  } filters[] = {{"all areas", NavAreas::kAllAreas, 1.0f},
                 {"no Jump", NavAreas::kAllAreas & ~(1 << NavAreas::kJump), 1.0f},
                 {"Jump costs 4", NavAreas::kAllAreas, 4.0f}};
  uint32_t seed = 5;
  auto coord = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>((seed >> 8) % 3900u) / 100.0f - 19.5f;
  };
  NavMeshPath fast, detour;
  int compared = 0, partial = 0, bent = 0;
  for (const Filter& f : filters) {
    dtQueryFilter filter;
    NavQuery::MakeFilter(f.mask, filter);
    filter.setAreaCost(NavAreas::kJump, f.jumpCost);
    for (int i = 0; i < 150; ++i) {
      Vec3 start;
      const Vec3 from(coord(), 0, coord());
      Vec3 to(coord(), 0, coord());
      if (i % 10 == 0) to = Vec3(16, 0, 16);  // inside the pen
      const uint32_t startRef = query.FindNearest(from, query.snapExtents(), filter, start);
      if (!startRef) continue;
      const std::string where = std::string(f.name) + " pair " + std::to_string(i);
      const NavMeshPathStatus a = query.CalculatePathFrom(startRef, start, to, filter, fast);
      const NavMeshPathStatus b = query.CalculatePathDetour(startRef, start, to, filter, detour);
      ASSERT_EQ(a, b) << where;
      ASSERT_EQ(fast.polys_, detour.polys_) << where;
      ASSERT_EQ(fast.corners().size(), detour.corners().size()) << where;
      for (size_t c = 0; c < fast.corners().size(); ++c)
        ASSERT_EQ(fast.corners()[c], detour.corners()[c]) << where << " corner " << c;
      EXPECT_EQ(fast.target_, detour.target_) << where;
      ++compared;
      partial += a == NavMeshPathStatus::PathPartial;
      bent += fast.corners().size() > 3;
    }
  }
  // The pairs must exercise what matters: winding routes and unreachable goals.
  EXPECT_GT(compared, 300);
  EXPECT_GT(partial, 20);
  EXPECT_GT(bent, 50);
}

}  // namespace
}  // namespace hush::test
