#include <gtest/gtest.h>

#include "TestWorld.h"
#include "app/Modules.h"
#include "platform/render/SpriteRenderer.h"
#include "world/IntroMap.h"
#include "world/MapSector.h"

namespace hush::test {
namespace {

// A 10 x 10 map area at the origin; symbols are 1 x 1 sprites lying flat on it.
constexpr const char* kMapScene = R"({"scene": "T", "objects": [
  {"name": "MapSystem", "tag": "MapSystem", "components": [
    {"type": "IntroMap", "_CorridorObject": {"ref": "/Symbols/Corridor"},
     "_RoomObject": {"ref": "/Symbols/Room"}, "_scaleMap": 1, "_mapGround": {"ref": "/MapSystem/MapGround"}}],
   "children": [{"name": "MapGround", "children": [
     {"name": "Map", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [10, 0.1, 10]}]}]}]},
  {"name": "Symbols", "active": false, "children": [
    {"name": "Corridor", "children": [{"name": "Sprite", "euler": [90, 0, 0],
      "components": [{"type": "SpriteRenderer", "color": [1, 1, 1, 0]}]}]},
    {"name": "Room", "children": [{"name": "Sprite", "euler": [90, 0, 0],
      "components": [{"type": "SpriteRenderer", "color": [1, 0, 0, 0]}]}]}]},
  {"name": "Hall", "position": [-3, 0, 3], "components": [{"type": "MapSector", "_Corridor": true}]}]})";

class MapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllTypes(w->types());
    ASSERT_TRUE(w.Load(kMapScene));
    w.Frames(1);
    map = w.Find("/MapSystem")->GetComponent<IntroMap>();
    ground = w.Find("/MapSystem/MapGround");
  }
  // The symbols on the map that are still there, in child order (the map surface excepted).
  std::vector<GameObject*> Symbols() {
    std::vector<GameObject*> out;
    for (GameObject* c : ground->children()) {
      if (c->name() != "Map" && !c->destroying()) out.push_back(c);
    }
    return out;
  }
  TestWorld w;
  IntroMap* map = nullptr;
  GameObject* ground = nullptr;
};

TEST_F(MapTest, ASectorAddsItsPieceAndRemovesOnlyItself) {
  ASSERT_EQ(map->MapListCorridors_.size(), 1u);
  EXPECT_EQ(map->MapListCorridors_[0].Position_, Vec3(-3, 0, 3));
  ASSERT_NE(w.Find("/Hall"), nullptr);
  EXPECT_EQ(w.Find("/Hall")->GetComponent<MapSector>(), nullptr);
}

// Corridors first whatever the order of adding; a symbol outside the area is skipped without a
// pause; each shown symbol waits 0.07 s; only the yaw turns a symbol; done comes after the last.
TEST_F(MapTest, DrawsCorridorsFirstSkipsOutsideSymbolsAndPacesTheRest) {
  map->AddMapSection(false, Vec3(2, 5, -2), Vec3(0, 0, 0));
  map->AddMapSection(true, Vec3(2, 0, 1), Vec3(20, 30, 10));
  map->AddMapSection(true, Vec3(40, 0, 0), Vec3(0, 0, 0));
  map->AddMapSection(true, Vec3(4.7f, 0, 0), Vec3(0, 0, 0));  // sticks out on one corner
  EXPECT_EQ(map->MapListRooms_[0].Position_, Vec3(2, 0, -2));

  map->CreateMap();
  // The hall (added by its sector) is drawn at once, the next one after 0.07 s.
  ASSERT_EQ(Symbols().size(), 1u);
  EXPECT_EQ(Symbols()[0]->transform().localPosition(), Vec3(-3, 0, 3));
  w.Frames(3);  // 0.06 s
  EXPECT_EQ(Symbols().size(), 1u);
  w.Frames(1);  // 0.08 s
  ASSERT_EQ(Symbols().size(), 2u);
  const Vec3 e = Symbols()[1]->transform().localEulerAngles();
  EXPECT_NEAR(e.x, 0, 1e-3);
  EXPECT_NEAR(e.y, 30, 1e-3);
  EXPECT_NEAR(e.z, 0, 1e-3);
  EXPECT_FLOAT_EQ(Symbols()[1]->GetComponentInChildren<SpriteRenderer>()->color.w, 1.0f);
  // The two corridors outside cost nothing: the room follows 0.07 s later.
  w.Frames(4);
  ASSERT_EQ(Symbols().size(), 3u);
  EXPECT_EQ(Symbols()[2]->transform().localPosition(), Vec3(2, 0, -2));
  EXPECT_FALSE(map->done());
  w.Frames(3);
  EXPECT_FALSE(map->done());
  w.Frames(1);
  EXPECT_TRUE(map->done());
  EXPECT_EQ(Symbols().size(), 3u);
}

}  // namespace
}  // namespace hush::test
