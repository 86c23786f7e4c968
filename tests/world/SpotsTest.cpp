#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "WorldFixture.h"
#include "platform/physics/PhysicsWorld.h"
#include "world/TagSearch.h"

namespace hush::test {
namespace {

// The generator puts keys, hiding places and moving props on a room's spots. A spot inside a
// solid collider (a shelf, a bed) hides what lands there and can make a level unwinnable, so
// each spot of each world template must lie in the open.
TEST(WorldTemplates, EverySpotLiesOutsideTheSolidColliders) {
  GeneratedWorld w;
  std::string objects;
  std::vector<std::string> names;
  for (const auto& f :
       std::filesystem::directory_iterator(std::string(HUSH_CONTENT_DIR) + "/templates/world")) {
    const std::string name = f.path().stem().string();
    objects += std::string(objects.empty() ? "" : ",") + R"({"name": ")" + name +
               R"(", "template": "world/)" + name + R"(", "position": [)" +
               std::to_string(40 * names.size()) + ", 0, 0]}";
    names.push_back(name);
  }
  ASSERT_TRUE(w.Load(R"({"scene": "Spots", "objects": [)" + objects + "]}"));
  w.Frames(1);
  int spots = 0;
  for (const std::string& name : names) {
    for (const char* kind : {"ProcedualSpot_Item", "ProcedualSpot_Hide", "ProcedualSpot_Moving",
                             "ProcedualSpot_Special"}) {
      const auto kindSpots = TagSearch::Descendants(w.Find("/" + name), kind);
      if (!kindSpots) continue;
      for (GameObject* spot : *kindSpots) {
        ++spots;
        // Just above the spot, clear of the floor it stands on.
        const Vec3 p = spot->transform().position() + Vec3(0, 0.12f, 0);
        EXPECT_FALSE(w->System<PhysicsWorld>().CheckSphere(p, 0.05f))
            << name << "/" << spot->name() << " at " << p.x << ", " << p.y << ", " << p.z;
      }
    }
  }
  EXPECT_GT(spots, 10);
}

}  // namespace
}  // namespace hush::test
