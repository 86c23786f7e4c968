#include <gtest/gtest.h>

#include "NavTestScenes.h"
#include "platform/base/Log.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavQuery.h"

namespace hush::test {
namespace {

// Two rooms joined by a door of `width` in a wall along x at z = 0, the door's centre at `x`.
NavGeometry TwoRooms(float width, float x) {
  NavGeometry g;
  AddFloor(g, 12, 12);
  const float left = x - width * 0.5f, right = x + width * 0.5f;
  AddWall(g, (-6 + left) * 0.5f, 0, (left + 6) * 0.5f, 0.1f);
  AddWall(g, (right + 6) * 0.5f, 0, (6 - right) * 0.5f, 0.1f);
  return g;
}

NavMeshPathStatus Through(const NavMeshData& data) {
  NavQuery q;
  q.Bind(&data);
  NavMeshPath path;
  return q.CalculatePath(Vec3(0, 0, -4), Vec3(0, 0, 4), NavAreas::kAllAreas, path);
}

// Wherever a 1.2 door falls on the voxel grid, a 0.4 agent still fits through it; a 0.7
// door stays shut. Offsets step through fractions of a cell.
TEST(NavBakeTest, DoorsOpenForTheAgentWhereverTheyFallOnTheGrid) {
  for (float radius : {0.3f, 0.4f}) {
    NavBuildSettings s;
    s.agentRadius = radius;
    for (float offset : {0.0f, 0.031f, 0.067f, 0.1f, 0.113f}) {
      auto open = NavMeshBuilder::Build(TwoRooms(1.2f, offset), s);
      EXPECT_EQ(Through(*open), NavMeshPathStatus::PathComplete)
          << "radius " << radius << " offset " << offset;
      auto shut = NavMeshBuilder::Build(TwoRooms(2 * radius - 0.1f, offset), s);
      EXPECT_EQ(Through(*shut), NavMeshPathStatus::PathPartial)
          << "radius " << radius << " offset " << offset;
    }
  }
}

}  // namespace
}  // namespace hush::test
