// Level_1 played through the real `hush` runner: every world size starts, the story moves
// through its own triggers and items, and a continued slot comes back in the same layout.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "LevelRun.h"

namespace hush::test::levels {
namespace {

class Level1WorldSize : public ::testing::TestWithParam<int> {};

// The level as a new game starts it: no error, the slot saved and the music on at stage 1, the
// map of the grown area drawn, and then the player awake (the zone around the bed fires only
// once the body has a collider again).
TEST_P(Level1WorldSize, StartsDrawsTheMapAndWakesThePlayer) {
  TempDir dir;
  const LevelRun r =
      Hush(dir.path(), "--scene-file " + WriteLevel(dir.path(), GetParam(), 1, false), 12, {11.9},
           "", "--seed 7 --dt 0.025");
  ASSERT_EQ(r.result.status, 0) << r.result.out;
  ASSERT_EQ(r.dumps.size(), 1u) << r.result.out;
  const json& s = r.dumps[0];
  EXPECT_TRUE(Has(r, " 0 errors")) << r.result.out;
  EXPECT_TRUE(Has(r, "Saved!")) << r.result.out;
  EXPECT_TRUE(Has(r, "Procedual Meshes Baked.")) << r.result.out;
  EXPECT_EQ(Field(s, "/MapSystem", "IntroMap", "_done"), true);
  int symbols = 0;
  for (const json& o : s["objects"]) {
    const std::string p = o["path"];
    if (p.rfind("/MapSystem/MapGround/", 0) == 0 && o["name"] != "Map" && o["name"] != "MapLight" &&
        p.find('/', 21) == std::string::npos && o["active"] == true)
      ++symbols;
  }
  EXPECT_GE(symbols, 3) << "map symbols drawn";
  EXPECT_TRUE(Has(r, "Event called Trigger_WakeUp Activated")) << r.result.out;
  EXPECT_EQ(Stage(s), 1);
  EXPECT_EQ(Layout(s).size() > 4, true);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Level1WorldSize, ::testing::Values(0, 1, 2, 3));

// Keyboard and mouse (developer mode): the storeroom drawer gives the office key, the key opens
// the office, stepping in wakes her (stage 2); the first grown room past the jammed door opens
// her second area (3); the exit room ends the game (4) with the end panel, whose first button
// goes on (104). Walking is stood in for by placing the player; the ghost is made blind so a
// catch cannot interrupt the script.
TEST(Level1, TheStoryReachesEveryStageThroughTheLevelsOwnTriggersAndItems) {
  TempDir dir;
  const json grown = GrownLevel(dir.path(), "--scene Level_1");
  const std::vector<const json*> rooms = GrownRooms(grown);
  ASSERT_FALSE(rooms.empty());
  const std::array<double, 2> room = InRoom(*rooms.front(), 0, 2.5);
  std::string in;
  in += Place(8, 5.7, -15.6, 90) + Look(8.2, -21) + Act(8.8);  // open the drawer
  in += Look(9.6, -5.3) + Act(10.2) + Look(11, 26.3);          // the key onto the belt
  in += Place(11.5, -0.6, -14.0, 270) + Act(12.2);             // the office door
  in += Place(14.5, -2.6, -14.0, 270);                         // into the office
  in += BlindGhost(15.5);
  in += Place(19, 0, 1.5, 0);  // past the jammed door
  in += Place(20.5, room[0], room[1],
              (*rooms.front())["euler"][1].get<double>());  // into a grown room
  in += Place(24, 0, -21.75, 180);                          // the exit room
  in += Click(33, "/EndCanvas/GameEnd/Buttons/GoOn");
  const LevelRun r =
      Hush(dir.path(), "--scene Level_1", 34.5, {11.4, 14.4, 16, 22, 25, 32.5}, in, kRunOptions);
  ASSERT_EQ(r.result.status, 0) << r.result.out;
  ASSERT_EQ(r.dumps.size(), 6u) << r.result.out;
  const json* key = Object(r.dumps[0], "name", "Key_Office");
  ASSERT_NE(key, nullptr);
  EXPECT_NE((*key)["path"].get<std::string>().find("/Inventory/"), std::string::npos)
      << "the office key is on the belt";
  EXPECT_EQ(Stage(r.dumps[1]), 1);
  EXPECT_NE(Field(r.dumps[1], "/Door_Office", "objDoor", "doorStatus"), 0) << "the office is open";
  EXPECT_EQ(Object(r.dumps[1], "name", "Key_Office"), nullptr) << "the key was used up";
  EXPECT_EQ(Stage(r.dumps[2]), 2);
  EXPECT_TRUE(Has(r, "Init Ghost")) << r.result.out;
  EXPECT_EQ(Stage(r.dumps[3]), 3);
  EXPECT_EQ(Stage(r.dumps[4]), 4);
  const json* panel = Object(r.dumps[5], "path", "/EndCanvas/GameEnd");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ((*panel)["active"], true) << "the end panel is open";
  EXPECT_TRUE(Has(r, "Go To Stage 104")) << r.result.out;
}

// Awake at stage 2 and sent to a noise in the exit room, behind the locked Door_Exit, she
// stays out: the door is shut and locked and gives her no way through.
TEST(Level1, TheGhostFindsNoWayThroughTheLockedExitDoor) {
  TempDir dir;
  std::string in;
  in += Line(12, "\"call\": \"/Management\", \"method\": \"Management.GoToStage\", \"args\": [2]");
  in += BlindGhost(12.5);
  in += Line(
      13, "\"call\": \"/Ghost\", \"method\": \"Ghost.SetFollowPosition\", \"args\": [[0, 0, -23]]");
  std::vector<double> times;
  for (double t = 13.5; t < 30; t += 0.5) times.push_back(t);
  const LevelRun r = Hush(dir.path(), "--scene Level_1", 30, times, in, kRunOptions);
  ASSERT_EQ(r.result.status, 0) << r.result.out;
  ASSERT_EQ(r.dumps.size(), times.size()) << r.result.out;
  EXPECT_TRUE(Has(r, "Init Ghost")) << r.result.out;
  for (const json& d : r.dumps) {
    SCOPED_TRACE(d["time"].get<double>());
    const json* ghost = Object(d, "path", "/Ghost");
    ASSERT_NE(ghost, nullptr);
    const double x = (*ghost)["position"][0], z = (*ghost)["position"][2];
    EXPECT_FALSE(x > -3 && x < 3 && z > -26 && z < -20) << "she is in the exit room";
    EXPECT_EQ(Field(d, "/Door_Exit", "objDoor", "doorStatus"), 0);
    EXPECT_EQ(Field(d, "/Door_Exit", "Interactable", "locked"), true);
  }
}

// A continued slot grows the layout of its save again and enters the stage stored there.
TEST(Level1, AContinuedSlotReentersTheStoredStageInTheSameLayout) {
  TempDir dir;
  const std::string level = "--scene-file " + WriteLevel(dir.path(), 2, 2, false);
  // A save taken at stage 2 (the stage flow saves at stage 1; Save is bindable for a checkpoint).
  const std::string in =
      Line(8, "\"call\": \"/Management\", \"method\": \"Management.GoToStage\", \"args\": [2]") +
      Line(8.5, "\"call\": \"/Management\", \"method\": \"Management.Save\", \"args\": []");
  const LevelRun first = Hush(dir.path(), level, 9, {8.9}, in, "--dt 0.025");
  ASSERT_EQ(first.result.status, 0) << first.result.out;
  ASSERT_EQ(first.dumps.size(), 1u);
  const json seed =
      Field(first.dumps[0], "/Level/ProcedualArea_2", "ProcedualAreaGenerator", "_Seed");
  ASSERT_TRUE(seed.is_number());

  const std::string again = "--scene-file " + WriteLevel(dir.path(), 2, 2, true);
  const LevelRun second = Hush(dir.path(), again, 9, {8.9}, "", "--dt 0.025");
  ASSERT_EQ(second.result.status, 0) << second.result.out;
  ASSERT_EQ(second.dumps.size(), 1u);
  EXPECT_TRUE(Has(
      second, "Procedual seed " + std::to_string(seed.get<long long>()) + " (from save slot 2)"))
      << second.result.out;
  EXPECT_TRUE(Has(second, "Loaded!")) << second.result.out;
  EXPECT_EQ(Stage(second.dumps[0]), 2);
  EXPECT_TRUE(Has(second, "Init Ghost")) << second.result.out;
  EXPECT_EQ(Layout(second.dumps[0]), Layout(first.dumps[0]));
}

// The exit room is the end of the house: walking on into its far wall, where the game has
// ended and the eyes are closing, keeps the player on its floor rather than out into nothing.
TEST(Level1, TheExitRoomsFarWallKeepsThePlayerIn) {
  TempDir dir;
  const std::string in = Place(10, 0, -23, 180) +
                         Line(10.5, "\"key\": \"W\", \"state\": \"down\"") +
                         Line(16, "\"key\": \"W\", \"state\": \"up\"");
  const LevelRun r = Hush(dir.path(), "--scene-file " + WriteLevel(dir.path(), 0, 1, false), 17,
                          {16.5}, in, "--seed 1 --dt 0.025");
  ASSERT_EQ(r.result.status, 0) << r.result.out;
  ASSERT_EQ(r.dumps.size(), 1u) << r.result.out;
  const json* player = Object(r.dumps[0], "path", "/Player");
  ASSERT_NE(player, nullptr);
  const json& p = (*player)["position"];
  EXPECT_GT(p[2].get<double>(), -26.0) << "beyond the exit room's far wall";
  EXPECT_NEAR(p[1].get<double>(), 1.0, 0.1) << "off the floor";
  // It did walk: from the middle of the room up to the wall.
  EXPECT_LT(p[2].get<double>(), -25.0);
}

}  // namespace
}  // namespace hush::test::levels
