// A gaze walk out of Level_1's storage room from its far corner, where the first catch puts the
// player back: the storage door stands open into the room, and its edge lies across the way to
// the doorway. Gaze holds the walk on whatever is in focus, so the walk has to turn away from
// the door rather than stand at its edge. Played from the phone menu through the real runner.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelRun.h"

namespace hush::test::levels {
namespace {

TEST(GazeWalk, LeavesTheStorageRoomPastItsOpenDoor) {
  const std::string menu = "/Menu/Canvas/";
  const std::vector<std::string> clicks = {
      "/Settings/Canvas/Box/Agree",      menu + "BrightnessMenu/Buttons/Done",
      menu + "StartMenu/Buttons/Start",  menu + "SavegameMenu/Buttons/GameBlock_1_New",
      menu + "SelectMenu/Buttons/VR",    menu + "SelectMenu/Error/Anyway",
      menu + "VRMenu/Buttons/NoInput",   menu + "OptionsMenu/Buttons/WorldPanel/Left",
      menu + "OptionsMenu/Buttons/Start"};
  std::string in;
  for (size_t i = 0; i < clicks.size(); ++i)
    in += Click(0.3 + 0.2 * static_cast<double>(i), clicks[i]);
  const double t = 2.1;
  in += Line(t, R"("walkTo": "/Door_Hall", "act": true, "within": 1.2)") +
        Line(t, R"("walkTo": [0, 1, -9.5], "within": 0.4)") +
        Line(t, R"("walkTo": "/Door_Storage", "act": true, "within": 1.2)") +
        Line(t, R"("walkTo": [4.5, 1, -15.5], "within": 0.4)") +
        Line(t, R"("walkTo": [0, 1, -17.5], "within": 0.4, "timeout": 30)");
  TempDir dir;
  const LevelRun r = Hush(dir.path(), "--scene MainMenu --seed 1 --dt 0.0333333333333", 90, {}, in,
                          "--until-log \"walkTo (input line 14): \"");
  ASSERT_EQ(r.result.status, 0) << r.result.out;
  ASSERT_NE(r.result.out.find("walkTo (input line 13): arrived"), std::string::npos)
      << "the walk into the far corner did not get there\n"
      << r.result.out;
  EXPECT_NE(r.result.out.find("walkTo (input line 14): arrived"), std::string::npos)
      << r.result.out;
}

}  // namespace
}  // namespace hush::test::levels
