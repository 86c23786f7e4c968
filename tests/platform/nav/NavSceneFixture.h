#pragma once
// A test world with the navigation types and a mesh-only box (TestBox: a cube render mesh,
// sized by the object's scale) so surfaces bake scenes written as JSON.

#include <gtest/gtest.h>

#include <string>

#include "TestWorld.h"
#include "platform/mesh/MeshLibrary.h"
#include "platform/mesh/MeshSource.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/nav/RegisterNav.h"
#include "platform/scene/Engine.h"

namespace hush::test {

class TestBox : public Behaviour, public MeshSource {
  HUSH_COMPONENT(TestBox, Behaviour)
 public:
  void Awake() override { mesh_ = engine().System<MeshLibrary>().Get("cube"); }
  const MeshData* sharedMesh() const override { return mesh_.get(); }

 private:
  std::shared_ptr<const MeshData> mesh_;
};

/// JSON of a box object: centre and full size, units.
inline std::string Box(const std::string& name, Vec3 c, Vec3 s, const std::string& extra = "") {
  return "{\"name\": \"" + name + "\", \"position\": [" + std::to_string(c.x) + "," +
         std::to_string(c.y) + "," + std::to_string(c.z) + "], \"scale\": [" + std::to_string(s.x) +
         "," + std::to_string(s.y) + "," + std::to_string(s.z) +
         "], \"components\": [{\"type\": \"TestBox\"}" + extra + "]}";
}

/// A surface object baking render meshes of everything, with the given children.
inline std::string Surface(const std::string& children, const std::string& fields = "") {
  return R"({"name": "Level", "components": [{"type": "NavMeshSurface", "useGeometry": 0)" +
         fields + R"(}], "children": [)" + children + "]}";
}

inline std::string Agent(const std::string& name, Vec3 at, const std::string& fields = "") {
  return "{\"name\": \"" + name + "\", \"position\": [" + std::to_string(at.x) + "," +
         std::to_string(at.y) + "," + std::to_string(at.z) +
         "], \"components\": [{\"type\": \"NavMeshAgent\"" + fields + "}]}";
}

inline std::string SceneOf(const std::string& objects) {
  return R"({"scene": "NavTest", "objects": [)" + objects + "]}";
}

class NavSceneTest : public ::testing::Test {
 protected:
  NavSceneTest() {
    RegisterNavTypes(world->types());
    world->types().Register<TestBox>();
  }
  NavigationSystem& nav() { return world->System<NavigationSystem>(); }
  NavMeshSurface* surface() { return world.Find("/Level")->GetComponent<NavMeshSurface>(); }
  NavMeshAgent* agent(const std::string& path) {
    return world.Find(path)->GetComponent<NavMeshAgent>();
  }
  /// Loads the scene and bakes the surface at once.
  void LoadAndBake(const std::string& objects) {
    ASSERT_TRUE(world.Load(SceneOf(objects)));
    surface()->BuildNavMeshNow();
    ASSERT_TRUE(nav().hasMesh());
  }

  TestWorld world;
};

/// Floor 3 x `length` along +z from z = 0, walls leaving a corridor 2 units wide on x = 0.
inline std::string Corridor(float length) {
  return Box("Floor", Vec3(0, -0.25f, length / 2), Vec3(3, 0.5f, length)) + "," +
         Box("WallL", Vec3(-1.25f, 1, length / 2), Vec3(0.5f, 2, length)) + "," +
         Box("WallR", Vec3(1.25f, 1, length / 2), Vec3(0.5f, 2, length));
}

}  // namespace hush::test
