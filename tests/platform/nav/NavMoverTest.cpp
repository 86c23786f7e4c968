#include <gtest/gtest.h>

#include "NavTestScenes.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavMover.h"
#include "platform/nav/NavQuery.h"

namespace hush::test {
namespace {

// A serpentine: a 24 x 24 room cut by five walls that leave a gap at alternating ends, so
// the way from one side to the other has about a dozen corners.
NavGeometry Serpentine() {
  NavGeometry g;
  AddFloor(g, 24, 24);
  for (int i = 0; i < 5; ++i) {
    const float z = -10 + 4.0f * (i + 1);
    const float x = (i % 2 == 0) ? -2.0f : 2.0f;
    AddWall(g, x, z, 10, 0.2f);
  }
  return g;
}

TEST(NavMoverTest, RemainingDistanceFollowsTheWholeWindingPath) {
  auto data = NavMeshBuilder::Build(Serpentine(), NavBuildSettings{});
  NavQuery q;
  q.Bind(data.get());
  NavMover m;
  m.params.radius = 0.4f;
  m.params.speed = 4;
  ASSERT_TRUE(m.Warp(q, Vec3(-8, 0, -11)));
  ASSERT_TRUE(m.SetDestination(q, Vec3(8, 0, 11)));
  ASSERT_EQ(m.pathStatus(), NavMeshPathStatus::PathComplete);
  const float total = m.remainingDistance();
  EXPECT_GT(total, 5 * 16.0f) << "the path winds through every gap";
  NavMeshPath fresh;
  int checks = 0;
  for (int i = 0; i < 60 * 40 && m.remainingDistance() > 0.01f; ++i) {
    m.Step(q, 1.0f / 60, {});
    if (i % 20 != 0) continue;
    // Matches a path planned afresh from where it stands, corner after corner.
    q.CalculatePath(m.position(), Vec3(8, 0, 11), NavAreas::kAllAreas, fresh);
    ASSERT_NEAR(m.remainingDistance(), fresh.length(), 0.25f) << "step " << i;
    ++checks;
  }
  EXPECT_GT(checks, 40);
  EXPECT_LT(glm::distance(m.position(), Vec3(8, 0.1f, 11)), 0.2f);
}

TEST(NavMoverTest, WrittenVelocityWithoutAPathMovesAlongTheMeshOnly) {
  auto data = NavMeshBuilder::Build(Serpentine(), NavBuildSettings{});
  NavQuery q;
  q.Bind(data.get());
  NavMover m;
  ASSERT_TRUE(m.Warp(q, Vec3(0, 0, -11)));
  // Pushed straight into the first wall for two seconds: it slides, never through.
  for (int i = 0; i < 120; ++i) {
    m.SetVelocity(Vec3(0, 0, 3));
    m.Step(q, 1.0f / 60, {});
  }
  EXPECT_LT(m.position().z, -6.0f - 0.2f + 0.01f) << "stopped by the wall at z = -6";
  EXPECT_GT(m.position().z, -6.7f);
  // Without a written velocity and without a path it stays.
  const Vec3 p = m.position();
  m.Step(q, 1.0f / 60, {});
  EXPECT_EQ(m.position(), p);
}

}  // namespace
}  // namespace hush::test
