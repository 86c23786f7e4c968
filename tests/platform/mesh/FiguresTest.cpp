#include "platform/mesh/Figures.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/mesh/MeshBuilder.h"
#include "platform/mesh/MeshLibrary.h"
#include "platform/scene/Engine.h"

namespace hush {
namespace {

// Each part's box in its object's space (see Figures.h), with a few centimetres of play.
struct PartCase {
  const char* name;
  Vec3 lo, hi;
};

void PrintTo(const PartCase& c, std::ostream* os) {
  *os << c.name;
}

const PartCase kParts[] = {
    // Body 1.05 m above her feet: the neck near her 1.8 m, the feet on the floor.
    {"ghost_body", {-0.2f, -1.06f, -0.17f}, {0.2f, 0.77f, 0.2f}},
    {"ghost_hem", {-0.3f, -0.6f, -0.25f}, {0.3f, 0.01f, 0.25f}},
    {"ghost_head", {-0.1f, -0.16f, -0.1f}, {0.1f, 0.17f, 0.1f}},
    {"ghost_eyes", {-0.06f, -0.02f, 0.04f}, {0.06f, 0.06f, 0.1f}},
    {"ghost_mouth", {-0.03f, -0.12f, 0.04f}, {0.03f, -0.03f, 0.1f}},
    // The hair falls to the shoulder blades and over the face.
    {"ghost_hair", {-0.18f, -0.9f, -0.18f}, {0.18f, 0.2f, 0.18f}},
    // The long arm: fingertips about a metre below the shoulder.
    {"ghost_arm", {-0.06f, -1.0f, -0.06f}, {0.06f, 0.07f, 0.1f}},
    {"zombie_torso", {-0.3f, -0.07f, -0.2f}, {0.3f, 0.71f, 0.2f}},
    {"zombie_head", {-0.14f, -0.16f, -0.14f}, {0.14f, 0.15f, 0.14f}},
    {"zombie_arm", {-0.1f, -0.72f, -0.1f}, {0.1f, 0.11f, 0.1f}},
    {"zombie_leg", {-0.1f, -0.46f, -0.1f}, {0.1f, 0.5f, 0.2f}},
};

class FigurePartTest : public ::testing::TestWithParam<PartCase> {};

// Every part is a closed, outward surface of the size its template expects, and the mesh
// library serves it by name, once.
TEST_P(FigurePartTest, IsClosedAndFitsItsPlace) {
  const PartCase& c = GetParam();
  const auto m = BuildFigurePart(c.name);
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->IsValid());
  EXPECT_EQ(m->name, c.name);
  const MeshTopology t = MeasureTopology(*m);
  EXPECT_EQ(t.openEdges, 0);
  EXPECT_EQ(t.flippedEdges, 0);
  EXPECT_GT(t.volume, 0.0f);
  const Vec3 lo = m->bounds.min(), hi = m->bounds.max();
  for (int a = 0; a < 3; ++a) {
    EXPECT_GE(lo[a], c.lo[a]) << "axis " << a << " low " << lo[a];
    EXPECT_LE(hi[a], c.hi[a]) << "axis " << a << " high " << hi[a];
  }
  EXPECT_TRUE(IsFigurePart(c.name));
}

INSTANTIATE_TEST_SUITE_P(Parts, FigurePartTest, ::testing::ValuesIn(kParts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Figures, TheLibraryBuildsEachPartOnceAndKnowsNoOthers) {
  Engine engine;
  MeshLibrary& lib = engine.System<MeshLibrary>();
  const auto head = lib.Get("ghost_head");
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(lib.Get("ghost_head"), head);
  EXPECT_EQ(BuildFigurePart("ghost_tail"), nullptr);
  EXPECT_FALSE(IsFigurePart("cube"));
}

}  // namespace
}  // namespace hush
