// Level_1's grown area through the real runner: her second area is the grown rooms, the exit
// key the generator hides there opens the way out, and the pause panel works in both levels.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "LevelRun.h"

namespace hush::test::levels {
namespace {

// The story up to her waking (the office) and the jammed door's corridor, with her blind so
// that a catch cannot cut the script short; the jammed door is opened as the crowbar opens it
// (locked and shut, it would keep her out of the grown area); then the player walks into
// `room` from its doorway (she keeps track of where the player was a frame ago, so a jump
// would mislead her).
std::string IntoGrownRoom(const json& room, double t) {
  const std::array<double, 2> door = InRoom(room, 0, -0.9);
  const std::array<double, 2> in = InRoom(room, 0, 2.5);
  return Place(8, -2.6, -14.0, 270) + BlindGhost(9.5) +
         Line(10.8, "\"call\": \"/Door_Area\", \"method\": \"objDoor.UnlockDoor\"") +
         Line(10.8, "\"call\": \"/Door_Area\", \"method\": \"objDoor.OpenDoorManual\"") +
         Place(11, 0, 1.5, 0) + Place(t, door[0], door[1], room["euler"][1].get<double>()) +
         Line(t + 0.2, "\"walkTo\": [" + std::to_string(in[0]) + ", 1, " + std::to_string(in[1]) +
                           "], \"timeout\": 5");
}

// Her patrol targets lie on markers of the grown area when every one matches a marker below the
// generator (x and z; the height is hers).
std::vector<std::string> OutsideGrownArea(const json& snap, const json& targets) {
  std::vector<std::string> outside;
  for (const json& t : targets) {
    bool found = false;
    for (const json& o : snap["objects"]) {
      if (o["tag"] != "GhostPositions" || !Below(o["path"], "/Level/ProcedualArea_2/")) continue;
      found = found || (std::abs(o["position"][0].get<double>() - t[0].get<double>()) < 0.05 &&
                        std::abs(o["position"][2].get<double>() - t[2].get<double>()) < 0.05);
    }
    if (!found) outside.push_back(t.dump());
  }
  return outside;
}

// The player's eyes above the floor when standing, and the standard mode's look per "Mouse Y"
// unit, degrees.
constexpr double kEyeHeight = 1.65, kDegreesPerMouseUnit = 2.0;

class Level1SecondArea : public ::testing::TestWithParam<int> {};

// She wakes in the Nursery, beside the grown area's first corridor. Stage 3 comes with the first
// grown room the player enters, and from then on she patrols the grown area: even from the room
// nearest her own, every position she walks between is one of its own, none beside a respawn
// point.
TEST_P(Level1SecondArea, AfterStageThreeSheHuntsThroughTheGrownRooms) {
  TempDir dir;
  const std::string level = "--scene-file " + WriteLevel(dir.path(), GetParam(), 1, false);
  const json grown = GrownLevel(dir.path(), level);
  const json* room = RoomNearest(grown, 6, -4);
  ASSERT_NE(room, nullptr) << "no grown room";

  const LevelRun r =
      Hush(dir.path(), level, 25.5, {12.5, 14.5, 25}, IntoGrownRoom(*room, 13), kRunOptions);
  ASSERT_EQ(r.result.status, 0) << r.result.out;
  ASSERT_EQ(r.dumps.size(), 3u) << r.result.out;
  EXPECT_EQ(Stage(r.dumps[0]), 2);
  EXPECT_EQ(Stage(r.dumps[1]), 3);
  EXPECT_TRUE(Has(r, "Event called Trigger_GrownRoom Activated")) << r.result.out;
  for (const json& snap : {r.dumps[1], r.dumps[2]}) {
    const json use = Field(snap, "/Ghost", "Ghost", "_UseFollowPositions");
    ASSERT_TRUE(use.is_array());
    EXPECT_GE(use.size(), 4u);
    EXPECT_EQ(OutsideGrownArea(snap, use), std::vector<std::string>{}) << "use positions";
  }
  // After a catch she is put back at one of these, and the player at a respawn point: never
  // near one.
  for (const char* spot : {"/RespawnPosition/Respawn1", "/RespawnPosition/Respawn2"}) {
    const json* respawn = Object(grown, "path", spot);
    ASSERT_NE(respawn, nullptr) << spot;
    for (const json& o : grown["objects"]) {
      if (o["tag"] != "GhostPositions" || !Below(o["path"], "/Level/ProcedualArea_2/")) continue;
      EXPECT_GE(
          std::hypot(o["position"][0].get<double>() - (*respawn)["position"][0].get<double>(),
                     o["position"][2].get<double>() - (*respawn)["position"][2].get<double>()),
          4.5)
          << o["path"] << " beside " << spot;
    }
  }
  // The position she was walking to in her room is kept until she reaches it; the next ones
  // are the grown area's.
  const json& later = r.dumps[2];
  EXPECT_EQ(OutsideGrownArea(later, json::array({Field(later, "/Ghost", "Ghost", "followPos")})),
            std::vector<std::string>{})
      << "the position she walks to";
}

INSTANTIATE_TEST_SUITE_P(Sizes, Level1SecondArea, ::testing::Values(0, 3));

// Standard mode: the exit key, wherever the generator put it, goes onto the belt, opens the exit
// door (used up), and the exit room ends the game with the end panel.
TEST(Level1Exit, TheExitKeyOpensTheExitAndTheExitRoomEndsTheGame) {
  TempDir dir;
  const std::string level = "--scene-file " + WriteLevel(dir.path(), 1, 1, false);
  const json grown = GrownLevel(dir.path(), level);
  const json* key = Object(grown, "name", "Key_Exit");
  ASSERT_NE(key, nullptr) << "the generator placed no exit key";
  const std::string keyPath = (*key)["path"];
  ASSERT_TRUE(Below(keyPath, kGrownRooms)) << keyPath;
  const json* room =
      RoomNearest(grown, (*key)["position"][0].get<double>(), (*key)["position"][2].get<double>());
  ASSERT_NE(room, nullptr);

  std::string in = IntoGrownRoom(*room, 13);
  // Beside the key, on the room's middle side, looking down at it: the runner's walk does not
  // look as steeply down as a key on the floor needs. A click first takes the mouse.
  const double kx = (*key)["position"][0], ky = (*key)["position"][1], kz = (*key)["position"][2];
  const std::array<double, 2> local = ToRoom(*room, kx, kz);
  const double side = local[0] > 0 ? -1 : 1;
  const std::array<double, 2> stand = InRoom(*room, local[0] + side * 0.75, local[1]);
  const double pitch = std::atan2(kEyeHeight - ky, 0.75) * 180 / M_PI;
  in += Place(17, stand[0], stand[1], (*room)["euler"][1].get<double>() - side * 90);
  in += Line(17.2, "\"mouse\": \"left\", \"state\": \"down\"") +
        Line(17.25, "\"mouse\": \"left\", \"state\": \"up\"");
  in += Look(17.5, -pitch / kDegreesPerMouseUnit) + Act(18);
  in += Place(22, 0, -18.6, 180);
  in += Line(22.5, "\"walkTo\": \"/Door_Exit\", \"act\": true, \"timeout\": 4");
  in += Line(23, "\"walkTo\": [0, 1, -21.75], \"timeout\": 6");
  const LevelRun r = Hush(dir.path(), level, 38, {21.9, 37.5}, in, kRunOptions);
  ASSERT_EQ(r.result.status, 0) << r.result.out;
  ASSERT_EQ(r.dumps.size(), 2u) << r.result.out;
  const json* taken = Object(r.dumps[0], "name", "Key_Exit");
  ASSERT_NE(taken, nullptr);
  EXPECT_NE((*taken)["path"].get<std::string>().find("/Inventory/"), std::string::npos)
      << "the exit key is on the belt";
  EXPECT_EQ(Stage(r.dumps[0]), 3);
  const json& end = r.dumps[1];
  EXPECT_NE(Field(end, "/Door_Exit", "objDoor", "doorStatus"), 0) << "the exit is open";
  EXPECT_EQ(Object(end, "name", "Key_Exit"), nullptr) << "the key was used up";
  EXPECT_TRUE(Has(r, "Event called Trigger_End Activated")) << r.result.out;
  EXPECT_EQ(Stage(end), 4);
  const json* panel = Object(end, "path", "/EndCanvas/GameEnd");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ((*panel)["activeInHierarchy"], true) << "the end panel is open";
}

class LevelPause : public ::testing::TestWithParam<const char*> {};

// Standard mode: Escape opens the pause panel; Continue closes it; the gamepad's start button
// opens it again, and Exit leaves for the main menu.
TEST_P(LevelPause, EscapeOpensThePausePanelWhichResumesAndLeavesForTheMainMenu) {
  const std::string scene = GetParam();
  TempDir dir;
  const std::string level = "--scene-file " + WriteLevel(dir.path(), 1, 1, false, scene);
  const std::string pause = "/Player/TouchMenu/Canvas/PauseMenu";
  // The gamepad is plugged in from the start, as a player's would be.
  std::string in = Line(1, "\"pad\": \"start\", \"state\": \"up\"");
  in += Press(12, "Escape") + Click(13, pause + "/Buttons/Continue");
  in += Line(14, "\"pad\": \"start\", \"state\": \"down\"") +
        Line(14.1, "\"pad\": \"start\", \"state\": \"up\"") + Click(15, pause + "/Buttons/Exit");
  const LevelRun r = Hush(dir.path(), level, 17.5, {12.5, 13.5, 14.5, 17.4}, in, kRunOptions);
  ASSERT_EQ(r.result.status, 0) << r.result.out;
  ASSERT_EQ(r.dumps.size(), 4u) << r.result.out;
  auto shown = [&](const json& snap) {
    const json* o = Object(snap, "path", pause);
    return o && (*o)["activeInHierarchy"] == true;
  };
  EXPECT_TRUE(shown(r.dumps[0])) << "Escape opens it";
  EXPECT_FALSE(shown(r.dumps[1])) << "Continue closes it";
  EXPECT_TRUE(shown(r.dumps[2])) << "start opens it again";
  EXPECT_EQ(r.dumps[3]["activeScene"], "MainMenu");
}

// The headset mode: the Back button (Backspace on the simulated runtime) opens the VR pause
// menu and closes it again; its exit leads to the headset's main menu.
TEST_P(LevelPause, TheHeadsetsBackButtonOpensTheVrPauseMenu) {
  const std::string scene = GetParam();
  TempDir dir;
  json s = LevelScene(scene);
  InsertMenuSettings(s, 1, 1, false);
  json& settings = s["objects"][0]["components"][0];
  settings["useVR"] = true;
  settings["OculusVR"] = true;
  const std::string file = dir.path() + "/" + scene + ".json";
  std::ofstream(file) << s.dump();
  const std::string pause = "/VRPauseMenu/VRPauseMenu/PauseMenu";
  std::string in = Press(12, "Backspace") + Press(13, "Backspace") + Press(14, "Backspace");
  in += Line(15, "\"call\": \"/VRPauseMenu\", \"method\": \"VRPauseMenu.PauseMenu_ExitGame\"");
  const LevelRun r = Hush(dir.path(), "--scene-file " + ShellQuote(file), 17.5,
                          {12.5, 13.5, 14.5, 17.4}, in, kRunOptions + " --vr simulated");
  ASSERT_EQ(r.result.status, 0) << r.result.out;
  ASSERT_EQ(r.dumps.size(), 4u) << r.result.out;
  auto shown = [&](const json& snap) {
    const json* o = Object(snap, "path", pause);
    return o && (*o)["activeInHierarchy"] == true;
  };
  EXPECT_TRUE(shown(r.dumps[0])) << "Back opens it";
  EXPECT_FALSE(shown(r.dumps[1])) << "Back closes it";
  EXPECT_TRUE(shown(r.dumps[2]));
  EXPECT_EQ(r.dumps[3]["activeScene"], "Oculus_MainMenu");
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelPause, ::testing::Values("Level_1", "Level_2"));

}  // namespace
}  // namespace hush::test::levels
