#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "app/Modules.h"
#include "platform/physics/Rigidbody.h"
#include "world/ProcedualConnector.h"

namespace hush::test {
namespace {

using nlohmann::json;

json& Generator(json& scene) {
  for (json& c : ObjectNamed(scene, "Level")["children"]) {
    if (c["name"] == "ProcedualArea_2") return c["components"][0];
  }
  throw std::runtime_error("no generator");
}

json& SourceGroup(json& scene, const char* source, const char* group) {
  for (json& c : ObjectNamed(scene, source)["children"]) {
    if (c["name"] == group) return c;
  }
  throw std::runtime_error("no group");
}

// A connector counts what enters its volume, except the parts of its own wall.
TEST(Connector, CountsForeignCollidersButNotItsOwnWall) {
  TestWorld w;
  RegisterAllTypes(w->types());
  ASSERT_TRUE(w.Load(R"({"scene": "T", "objects": [
    {"name": "Piece", "children": [
      {"name": "Wall", "children": [
        {"name": "Opening", "children": [
          {"name": "Connector", "components": [
            {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
            {"type": "ProcedualConnector"}]}]},
        {"name": "Closed", "children": [
          {"name": "Part", "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]}]}]}]},
    {"name": "Other", "position": [0.5, 0, 0], "components": [{"type": "BoxCollider"}]}]})"));
  w.Frames(2);
  ProcedualConnector* c =
      w.Find("/Piece/Wall/Opening/Connector")->GetComponent<ProcedualConnector>();
  EXPECT_EQ(c->Collisions_, 1);
  EXPECT_TRUE(c->CollisionCheck());
  w.Find("/Other")->SetActive(false);
  EXPECT_EQ(c->Collisions_, 0);
}

int ActiveVariant(GameObject* wall) {
  // The chosen variant is the one still on; its parts are switched on too.
  int found = 0;
  for (int i = 0; i < wall->childCount(); ++i) {
    if (wall->child(i)->activeSelf()) found = found ? -1 : i + 1;
  }
  return found;
}

struct WallCase {
  bool last;
  int corridors, rooms;  // amounts before the decision
  int wantCorridorWalls, wantRoomWalls, corridorsAfter, roomsAfter;
};

void PrintTo(const WallCase& c, std::ostream* os) {
  *os << (c.last ? "last" : "not last") << " decision, " << c.corridors << " corridors and "
      << c.rooms << " rooms so far";
}

class WallDecisionTest : public ::testing::TestWithParam<WallCase> {};

// Forced openings: with few free connectors left a corridor always gets one corridor opening
// while anything is wanted, and it is not counted when no corridor is wanted.
TEST_P(WallDecisionTest, DecidesEveryWallByTheAmounts) {
  const WallCase c = GetParam();
  GeneratedWorld w;
  ASSERT_TRUE(w.Load(GeneratedSceneText(5, -1)));
  ProcedualAreaGenerator* g = w.generator();
  GameObject* piece = w->Instantiate(*g->CorridorObject_, Vec3(500, 0, 0), Quat(1, 0, 0, 0));
  piece->SetActive(true);
  g->CAmount_ = c.corridors;
  g->RAmount_ = c.rooms;
  g->GenerateCorridorRoom(piece, c.last);
  int corridorWalls = 0, roomWalls = 0;
  for (const char* wall : {"WallLeft", "WallRight", "WallFront"}) {
    const int v = ActiveVariant(piece->Find(std::string("Procedual/") + wall));
    ASSERT_GE(v, 1) << wall;
    corridorWalls += v == 2;
    roomWalls += v == 3;
  }
  EXPECT_EQ(corridorWalls, c.wantCorridorWalls);
  EXPECT_EQ(roomWalls, c.wantRoomWalls);
  EXPECT_EQ(g->CAmount_, c.corridorsAfter);
  EXPECT_EQ(g->RAmount_, c.roomsAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, WallDecisionTest,
                         ::testing::Values(
                             // Only rooms wanted, few connectors: one forced corridor, uncounted.
                             WallCase{true, 0, 5, 1, 2, 0, 3},
                             // Plenty of connectors: nothing forced, only rooms.
                             WallCase{false, 0, 5, 0, 3, 0, 2},
                             // Nothing wanted: every wall closed, even when forcing.
                             WallCase{true, 0, 0, 0, 0, 0, 0},
                             // Corridors only: each opening counted down to zero.
                             WallCase{false, 2, 0, 2, 0, 0, 0}));

// Every opening blocked: six passes without progress restart the area, once per stall; after
// the last allowed restart the area is finished as it stands and the level still starts.
TEST(Growth, AStallRestartsOncePerStallAndGivesUpAfterTheLimit) {
  json scene = json::parse(GeneratedSceneText(3, -1));
  ObjectNamed(scene, "Level")["children"].push_back(
      {{"name", "Blocker"},
       {"position", {0, 1.4, 0}},
       {"components", {{{"type", "BoxCollider"}, {"size", {120, 1, 120}}}}}});
  LogCapture log;
  GeneratedWorld w;
  ASSERT_TRUE(w.Load(scene.dump()));
  ProcedualAreaGenerator* g = w.generator();
  int frames = 0;
  while (log.Count("Restart Generator!") == 0 && frames++ < 200) w.Frames(1);
  ASSERT_EQ(log.Count("Restart Generator!"), 1);
  EXPECT_EQ(g->Restarts_, 1);
  EXPECT_EQ(g->CheckFails_, 0);
  // The discarded pieces are off at once: the new run's first pass filled only the openings
  // of the new first corridor.
  int live = 0;
  for (GameObject* c : g->Corridors_->children()) {
    EXPECT_NE(c->activeSelf(), c->destroying()) << c->path();
    live += c->activeSelf();
  }
  EXPECT_GE(live, 2);
  EXPECT_LE(live, 4);
  // Each stall takes six passes, so the next restart is well apart.
  w.Frames(5);
  EXPECT_EQ(log.Count("Restart Generator!"), 1);

  ASSERT_TRUE(w.RunUntilStarted(3000));
  EXPECT_EQ(log.Count("Restart Generator!"), ProcedualAreaGenerator::kMaxRestarts);
  EXPECT_TRUE(log.Contains("no layout with the wanted openings after 20 restarts"));
  EXPECT_TRUE(g->Done_);
}

// Three items and two item spots (one room): two items land on different spots, the third is
// removed; the spots of the other kinds take one object each.
TEST(Finalisation, DistributesOneObjectPerSpotAndRemovesTheSurplus) {
  json scene = json::parse(GeneratedSceneText(4, -1));
  Generator(scene)["_CorridorAmount"] = 1;
  Generator(scene)["_RoomAmount"] = 1;
  json& items = SourceGroup(scene, "AreaSource", "Items")["children"];
  items.erase(items.begin() + 3);
  GeneratedWorld w;
  ASSERT_TRUE(w.Load(scene.dump()));
  ASSERT_TRUE(w.RunUntilStarted());
  ASSERT_EQ(w.Pieces("Rooms").size(), 1u);
  std::vector<std::string> itemSpots, hideSpots;
  for (const char* name : {"Key", "Fuse", "Note"}) {
    if (GameObject* o = w->Find(name)) {
      ASSERT_TRUE(o->parent()->CompareTag("ProcedualSpot_Item")) << name;
      EXPECT_EQ(o->transform().localPosition(), Vec3(0));
      itemSpots.push_back(o->parent()->name());
    }
  }
  ASSERT_EQ(itemSpots.size(), 2u);
  EXPECT_NE(itemSpots[0], itemSpots[1]);
  EXPECT_EQ((w->Find("Wardrobe") != nullptr) + (w->Find("Locker") != nullptr), 1);
  EXPECT_NE(w->Find("Doll"), nullptr);
  EXPECT_EQ(w->Find("AreaSource"), nullptr);
  // A moving object is handed to physics.
  int moving = 0;
  for (const char* name : {"Box", "Chair", "Bucket"}) {
    if (GameObject* o = w->Find(name)) {
      ++moving;
      EXPECT_FALSE(o->GetComponent<Rigidbody>()->isKinematic());
    }
  }
  EXPECT_EQ(moving, 1);
}

// Two generators under one parent: the one that finishes first neither bakes nor starts the
// stages; the last one does both, once.
TEST(Growth, OnlyTheLastSiblingBakesAndStartsTheStages) {
  json scene = json::parse(GeneratedSceneText(6, -1));
  json source2 = ObjectNamed(scene, "AreaSource");
  source2["name"] = "AreaSource2";
  scene["objects"].push_back(source2);
  json sibling = {{"name", "ProcedualArea_3"},
                  {"position", {300, 0, 0}},
                  {"components",
                   {{{"type", "ProcedualAreaGenerator"},
                     {"_ObjectSource", {{"ref", "/AreaSource2"}}},
                     {"_CorridorObject", {{"ref", "/WorldTemplates/Corridor"}}},
                     {"_CorridorAmount", 1},
                     {"_RoomAmount", 1}}}}};
  ObjectNamed(scene, "Level")["children"].push_back(sibling);
  LogCapture log;
  GeneratedWorld w;
  ASSERT_TRUE(w.Load(scene.dump()));
  ProcedualAreaGenerator* small = w.Get<ProcedualAreaGenerator>("/Level/ProcedualArea_3");
  ProcedualAreaGenerator* big = w.generator();
  while (!small->Done_ && w->clock().frameCount() < 600) w.Frames(1);
  ASSERT_TRUE(small->Done_);
  EXPECT_FALSE(big->Done_);
  EXPECT_FALSE(log.Has("NavMeshes Baked."));
  EXPECT_FALSE(w.started());
  ASSERT_TRUE(w.RunUntilStarted());
  EXPECT_TRUE(big->Done_);
  EXPECT_EQ(log.Count("NavMeshes Baked."), 1);
  EXPECT_EQ(log.Count("Procedual Meshes Baked."), 1);
}

}  // namespace
}  // namespace hush::test
