#include <gtest/gtest.h>

#include "NavSceneFixture.h"
#include "platform/nav/NavMeshDebugView.h"
#include "platform/reflect/TypeBuilder.h"

namespace hush::test {
namespace {

// Stands in for the renderer's MeshRenderer: the view only needs a type of that name with a
// `mesh` field naming a MeshLibrary mesh.
class FakeMeshRenderer : public Behaviour {
  HUSH_COMPONENT_NAMED(FakeMeshRenderer, Behaviour, "MeshRenderer")
 public:
  std::string mesh;
  static void Reflect(TypeBuilder<FakeMeshRenderer>& t) {
    t.Field("mesh", &FakeMeshRenderer::mesh);
  }
};

TEST_F(NavSceneTest, DebugViewDrawsTheActiveMeshAndFollowsRebuilds) {
  // Must come before the load, so that the type can be found by name when the view needs it.
  world->types().Register<FakeMeshRenderer>();
  ASSERT_TRUE(
      world.Load(SceneOf(Surface(Box("Floor", Vec3(0, -0.25f, 0), Vec3(10, 0.5f, 10))) +
                         R"(, {"name": "Debug", "components": [{"type": "NavMeshDebugView"}]})")));
  auto* view = world.Find("/Debug")->GetComponent<NavMeshDebugView>();
  world.Frames(1);
  EXPECT_EQ(view->triangleCount(), 0);
  surface()->BuildNavMeshNow();
  // The view follows the mesh as frames run, so a bake shows only after one more frame.
  world.Frames(1);
  ASSERT_NE(view->view(), nullptr);
  EXPECT_GT(view->triangleCount(), 0);
  auto* r = view->view()->GetComponent<FakeMeshRenderer>();
  ASSERT_NE(r, nullptr);
  auto mesh = world->System<MeshLibrary>().Get(r->mesh);
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->triangleCount(), static_cast<size_t>(view->triangleCount()));
  // Top of the overlay: the floor lies at 0, the baked mesh floats about 0.1 above it, and the
  // view adds its lift.
  EXPECT_NEAR(mesh->bounds.center.y + mesh->bounds.extents.y, 0.1f + view->lift, 0.06f);

  // A copy, because the rebuild changes the field.
  const std::string first = r->mesh;
  surface()->BuildNavMeshNow();
  world.Frames(1);
  EXPECT_NE(r->mesh, first) << "a rebuilt mesh gets a fresh name";
  EXPECT_FALSE(world->System<MeshLibrary>().Get(first)) << "the old overlay is released";

  view->SetEnabled(false);
  EXPECT_FALSE(view->view()->activeSelf());
}

}  // namespace
}  // namespace hush::test
