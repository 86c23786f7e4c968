#include "platform/mesh/Figures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// Nearest hit along a ray from `from` towards -z on `m`, as a z value; -1e9 when it misses.
float NearestHitZ(const MeshData& m, Vec3 from) {
  float best = -1e9f;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
               c = m.positions[m.indices[i + 2]];
    const Vec3 dir(0, 0, -1), e1 = b - a, e2 = c - a, p = glm::cross(dir, e2);
    const float det = glm::dot(e1, p);
    if (std::abs(det) < 1e-9f) continue;
    const Vec3 s = from - a;
    const float u = glm::dot(s, p) / det;
    const Vec3 q = glm::cross(s, e1);
    const float v = glm::dot(dir, q) / det;
    const float t = glm::dot(e2, q) / det;
    if (u < 0 || v < 0 || u + v > 1 || t < 0) continue;
    best = std::max(best, from.z - t);
  }
  return best;
}

// Seen from in front, her hollow eyes and open mouth show between the strands: the hair may
// frame the face but not cover it.
TEST(Figures, HerEyesAndMouthShowThroughTheParting) {
  const auto hair = BuildFigurePart("ghost_hair");
  ASSERT_NE(hair, nullptr);
  for (const char* feature : {"ghost_eyes", "ghost_mouth"}) {
    SCOPED_TRACE(feature);
    const auto part = BuildFigurePart(feature);
    ASSERT_NE(part, nullptr);
    const Bounds& b = part->bounds;
    int shown = 0, looked = 0;
    for (int ix = 0; ix <= 8; ++ix) {
      for (int iy = 0; iy <= 4; ++iy) {
        const Vec3 from(b.min().x + (b.max().x - b.min().x) * (0.1f + 0.1f * ix),
                        b.min().y + (b.max().y - b.min().y) * (0.3f + 0.1f * iy), 1.0f);
        const float z = NearestHitZ(*part, from);
        if (z < -1e8f) continue;  // between the two eyes
        ++looked;
        if (NearestHitZ(*hair, from) < z) ++shown;
      }
    }
    ASSERT_GT(looked, 0);
    EXPECT_GE(shown, looked * 9 / 10) << shown << " of " << looked << " rays reach it";
  }
}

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
