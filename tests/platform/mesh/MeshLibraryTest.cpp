/*
 * Checks the built-in primitive meshes for size, centring, unit normals, volume and facing, then
 * lookup by name in the library and the validity check on mesh data. Closed shapes are judged by a
 * signed volume, which also exposes inward winding; open ones enclose nothing, so a separate test
 * checks which side their triangles face. Primitives are built by static calls, and only the
 * sharing test needs an engine, to hold its library.
 */
#include "platform/mesh/MeshLibrary.h"

#include <gtest/gtest.h>

#include "platform/scene/Engine.h"

namespace hush {
namespace {

// Volume by the divergence theorem: positive only when every triangle faces outwards.
float SignedVolume(const MeshData& m) {
  double v = 0;
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    const Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
               c = m.positions[m.indices[i + 2]];
    // Signed volume of the tetrahedron from the origin to this triangle. A unit cube centred there
    // gets 1/3 * 1 * 0.5 = 1/6 from each face, 1 in all.
    v += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return static_cast<float>(v);
}

struct PrimitiveCase {
  const char* name;
  // Full extents of the bounds, not half; a flat mesh has 0 on one axis.
  Vec3 size;
  float volume;  // 0 for open surfaces
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name instead of raw
// bytes.
void PrintTo(const PrimitiveCase& c, std::ostream* os) {
  *os << c.name;
}

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveTest, HasTheAdvertisedShape) {
  const PrimitiveCase& pc = GetParam();
  auto m = MeshLibrary::BuildPrimitive(pc.name);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->name, pc.name);
  EXPECT_TRUE(m->IsValid());
  EXPECT_GT(m->triangleCount(), 0u);
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(m->bounds.size()[a], pc.size[a], 1e-4f) << "axis " << a;
    EXPECT_NEAR(m->bounds.center[a], 0, 1e-4f) << "axis " << a;
  }
  for (const Vec3& n : m->normals) EXPECT_NEAR(glm::length(n), 1, 1e-4f);
  if (pc.volume > 0) {
    // Tessellation makes round shapes a little smaller than the ideal.
    EXPECT_NEAR(SignedVolume(*m), pc.volume, pc.volume * 0.03f);
  }
}

// Round shapes have radius 0.5: the capsule is a sphere plus a cylinder of height 1, 0.5236 +
// 0.7854 = 1.3090.
INSTANTIATE_TEST_SUITE_P(Meshes, PrimitiveTest,
                         ::testing::Values(PrimitiveCase{"cube", Vec3(1, 1, 1), 1.0f},
                                           PrimitiveCase{"sphere", Vec3(1, 1, 1), 0.5236f},
                                           PrimitiveCase{"capsule", Vec3(1, 2, 1), 1.3090f},
                                           PrimitiveCase{"cylinder", Vec3(1, 2, 1), 1.5708f},
                                           PrimitiveCase{"plane", Vec3(10, 0, 10), 0},
                                           PrimitiveCase{"quad", Vec3(1, 1, 0), 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MeshLibrary, OpenSurfacesFaceTheirSide) {
  const std::pair<const char*, Vec3> cases[] = {{"plane", Vec3(0, 1, 0)}, {"quad", Vec3(0, 0, -1)}};
  for (const auto& [name, facing] : cases) {
    auto m = MeshLibrary::BuildPrimitive(name);
    for (size_t i = 0; i < m->indices.size(); i += 3) {
      const Vec3 a = m->positions[m->indices[i]], b = m->positions[m->indices[i + 1]],
                 c = m->positions[m->indices[i + 2]];
      // The cross product follows index order, so this tests the winding, not the stored normals;
      // a triangle without area gives 0 and fails too.
      EXPECT_GT(glm::dot(glm::cross(b - a, c - a), facing), 0) << name << " triangle " << i / 3;
    }
  }
}

TEST(MeshLibrary, SharesPrimitivesAndTakesAddedMeshes) {
  Engine engine;
  MeshLibrary& lib = engine.System<MeshLibrary>();
  auto a = lib.Get("sphere");
  ASSERT_NE(a, nullptr);
  // Compares pointers, so an identical mesh built anew would fail.
  EXPECT_EQ(lib.Get("sphere"), a) << "a primitive is built once and shared";
  EXPECT_EQ(lib.Get("teapot"), nullptr);
  EXPECT_FALSE(MeshLibrary::IsPrimitive("teapot"));

  auto custom = std::make_shared<MeshData>();
  custom->positions = {Vec3(0), Vec3(1, 0, 0), Vec3(0, 1, 0)};
  custom->normals.assign(3, Vec3(0, 0, 1));
  custom->uvs.assign(3, Vec2(0));
  custom->indices = {0, 1, 2};
  custom->RecalculateBounds();
  lib.Add("tri", custom);
  EXPECT_EQ(lib.Get("tri"), custom);
  EXPECT_EQ(lib.Get("tri")->bounds.max(), Vec3(1, 1, 0));
}

TEST(MeshData, ValidityCatchesBrokenArrays) {
  MeshData m;
  m.positions = {Vec3(0), Vec3(1, 0, 0), Vec3(0, 1, 0)};
  m.normals.assign(3, Vec3(0, 0, 1));
  m.uvs.assign(3, Vec2(0));
  m.indices = {0, 1, 2};
  EXPECT_TRUE(m.IsValid());
  m.indices = {0, 1, 3};
  EXPECT_FALSE(m.IsValid()) << "index past the last vertex";
  m.indices = {0, 1};
  EXPECT_FALSE(m.IsValid()) << "not whole triangles";
  // Restores good indices so that only the short uvs can make the mesh invalid.
  m.indices = {0, 1, 2};
  m.uvs.pop_back();
  EXPECT_FALSE(m.IsValid()) << "arrays of different lengths";
}

}  // namespace
}  // namespace hush
