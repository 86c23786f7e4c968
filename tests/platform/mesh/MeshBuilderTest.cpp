#include "platform/mesh/MeshBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace hush {
namespace {

constexpr float kPi = 3.14159265358979f;

struct BuildCase {
  const char* name;
  std::function<MeshData()> build;
  float volume;     // what the shape should enclose
  float tolerance;  // relative, for the faceting and the smoothing
};

void PrintTo(const BuildCase& c, std::ostream* os) {
  *os << c.name;
}

MeshData Tapered() {
  // A bent limb: a quarter turn, thick at the root, a point at the tip.
  std::vector<SweepRing> rings;
  for (int i = 0; i <= 8; ++i) {
    const float a = 0.5f * kPi * static_cast<float>(i) / 8.0f;
    const float r = 0.1f * (1.0f - static_cast<float>(i) / 8.0f);
    rings.push_back({Vec3(std::cos(a), std::sin(a), 0), Vec2(r, r * 0.6f)});
  }
  return Sweep(rings, 12);
}

MeshData Subdivided() {
  MeshData m = Lathe({{0, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0, 0.5f}}, 16);
  Subdivide(m, 2, 0.0f);
  return m;
}

MeshData Rough() {
  MeshData m = Lathe({{0, -1}, {0.4f, -0.9f}, {0.5f, 0}, {0.4f, 0.9f}, {0, 1}}, 16);
  Subdivide(m, 1, 0.5f);
  Displace(m, 7, 0.02f, 6.0f);
  return m;
}

const BuildCase kCases[] = {
    // Lathed: a unit-radius, unit-high cylinder with flat caps, and a cone ending in a pole.
    {"lathe_capped_cylinder",
     [] {
       return Lathe({{0.5f, 0}, {0.5f, 1}}, 32);
     },
     kPi * 0.25f * 0.995f, 0.01f},
    {"lathe_cone_with_pole",
     [] {
       return Lathe({{0.5f, 0}, {0, 1}}, 32);
     },
     kPi * 0.25f / 3.0f, 0.02f},
    {"lathe_closed_at_both_poles",
     [] {
       return Lathe({{0, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0, 0.5f}}, 32);
     },
     kPi * 0.25f, 0.02f},
    // Swept: a straight tube (volume pi r^2 l) and an elliptic one along a bend.
    {"sweep_straight_tube",
     [] {
       return Sweep({{Vec3(0), Vec2(0.2f)}, {Vec3(0, 0, 2), Vec2(0.2f)}}, 32);
     },
     kPi * 0.04f * 2.0f, 0.02f},
    {"sweep_bent_tapered_to_a_point", Tapered, 0.0099f, 0.1f},
    {"loft_square_rings",
     [] {
       std::vector<std::vector<Vec3>> rings;
       for (float y : {0.0f, 1.0f})
         rings.push_back({Vec3(-1, y, -1), Vec3(1, y, -1), Vec3(1, y, 1), Vec3(-1, y, 1)});
       return Loft(rings);
     },
     4.0f, 1e-4f},
    {"subdivided_without_smoothing_keeps_the_shape", Subdivided, kPi * 0.25f * 0.9745f, 0.005f},
    {"subdivided_smoothed_and_displaced_stays_near_its_lathe", Rough, 1.183f, 0.15f},
};

class MeshBuilderTest : public ::testing::TestWithParam<BuildCase> {};

// Closed and wound outwards, the volume it should have, unit normals that lean out of their
// faces, texture coordinates in 0..1.
TEST_P(MeshBuilderTest, BuildsAClosedOutwardMesh) {
  const BuildCase& c = GetParam();
  const MeshData m = c.build();
  ASSERT_TRUE(m.IsValid());
  ASSERT_GT(m.triangleCount(), 0u);
  const MeshTopology t = MeasureTopology(m);
  EXPECT_EQ(t.openEdges, 0);
  EXPECT_EQ(t.flippedEdges, 0);
  EXPECT_EQ(t.crowdedEdges, 0);
  EXPECT_NEAR(t.volume, c.volume, c.volume * c.tolerance);
  for (const Vec3& n : m.normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const uint32_t a = m.indices[i], b = m.indices[i + 1], cc = m.indices[i + 2];
    const Vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[cc] - m.positions[a]);
    EXPECT_GT(glm::dot(face, m.normals[a] + m.normals[b] + m.normals[cc]), 0.0f)
        << "triangle " << i / 3;
  }
  for (const Vec2& uv : m.uvs) {
    EXPECT_GE(uv.x, 0.0f);
    EXPECT_LE(uv.x, 1.0f);
    EXPECT_GE(uv.y, 0.0f);
    EXPECT_LE(uv.y, 1.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, MeshBuilderTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Same seed, same surface; another seed, another; the seam of the lathe stays shut.
TEST(MeshBuilder, DisplacementIsSeededAndKeepsSeamsShut) {
  auto build = [](uint32_t seed) {
    MeshData m = Lathe({{0, -1}, {0.5f, -0.5f}, {0.5f, 0.5f}, {0, 1}}, 24);
    Subdivide(m, 1, 0.3f);
    Displace(m, seed, 0.05f, 4.0f);
    return m;
  };
  const MeshData a = build(3), b = build(3), c = build(4);
  ASSERT_EQ(a.positions.size(), c.positions.size());
  EXPECT_EQ(a.positions, b.positions);
  EXPECT_NE(a.positions, c.positions);
  EXPECT_TRUE(MeasureTopology(c).closed());
}

TEST(MeshBuilder, RefusesWhatCannotBeATube) {
  EXPECT_EQ(Loft({}).triangleCount(), 0u);
  EXPECT_EQ(Loft({{Vec3(0), Vec3(1, 0, 0), Vec3(0, 0, 1)}}).triangleCount(), 0u);
  EXPECT_EQ(
      Loft({{Vec3(0), Vec3(1, 0, 0), Vec3(0, 0, 1)}, {Vec3(0), Vec3(1, 0, 0)}}).triangleCount(),
      0u);
  EXPECT_EQ(Sweep({{Vec3(0), Vec2(1)}}, 8).triangleCount(), 0u);
}

// A mirrored copy still winds outwards.
TEST(MeshBuilder, AppendKeepsTheWindingUnderAMirror) {
  const MeshData tube = Sweep({{Vec3(0), Vec2(0.2f)}, {Vec3(0, 0, 1), Vec2(0.2f)}}, 16);
  MeshData both;
  AppendMesh(both, tube, glm::translate(Mat4(1), Vec3(1, 0, 0)));
  AppendMesh(both, tube, glm::scale(Mat4(1), Vec3(-1, 1, 1)));
  const MeshTopology t = MeasureTopology(both);
  EXPECT_TRUE(t.closed());
  EXPECT_NEAR(t.volume, 2.0f * MeasureTopology(tube).volume, 1e-4f);
}

}  // namespace
}  // namespace hush
