// A continued slot goes on in the building it grew: the main menu's CONTINUE offers no world
// size, and the level regrows the slot's seed at the slot's own size, whatever size the menu
// was left at since.

#include <gtest/gtest.h>

#include <string>

#include "LevelRun.h"

namespace hush::test::levels {
namespace {

std::string Click(double t, const std::string& path) {
  return Line(t, "\"click\": \"" + path + "\"");
}

TEST(ContinueSlot, CarriesOnInTheSlotsOwnBuildingAfterANewGameAtAnotherSize) {
  TempDir dir;
  // A new game in slot 2 at SMALL: the stage flow saves the slot at stage 1.
  const LevelRun small = Hush(dir.path(), "--scene-file " + WriteLevel(dir.path(), 0, 2, false), 9,
                              {8.9}, "", kRunOptions);
  ASSERT_EQ(small.result.status, 0) << small.result.out;
  ASSERT_EQ(small.dumps.size(), 1u);
  const std::vector<std::string> built = Layout(small.dumps[0]);
  ASSERT_FALSE(built.empty());
  // Then one in slot 1 from the main menu at MAZE (three steps up from SMALL): the menu's size
  // reads MAZE from now on.
  const std::string maze =
      Click(0.2, "/Settings/Canvas/Box/Agree") +
      Click(0.4, kMenuCanvas + std::string("BrightnessMenu/Buttons/Done")) +
      Click(0.6, kMenuCanvas + std::string("StartMenu/Buttons/Start")) +
      Click(0.8, kMenuCanvas + std::string("SavegameMenu/Buttons/GameBlock_1_New")) +
      Click(1.0, kMenuCanvas + std::string("SelectMenu/Buttons/Standard")) +
      Click(1.2, kMenuCanvas + std::string("OptionsMenu/Buttons/WorldPanel/Right")) +
      Click(1.3, kMenuCanvas + std::string("OptionsMenu/Buttons/WorldPanel/Right")) +
      Click(1.4, kMenuCanvas + std::string("OptionsMenu/Buttons/WorldPanel/Right")) +
      Click(1.6, kMenuCanvas + std::string("OptionsMenu/Buttons/Start"));
  const LevelRun other = Hush(dir.path(), "--scene MainMenu", 3, {1.5}, maze, kRunOptions);
  ASSERT_EQ(other.result.status, 0) << other.result.out;
  ASSERT_EQ(other.dumps.size(), 1u);
  ASSERT_EQ(Field(other.dumps[0], "/Settings", "Settings", "worldsize"), 3);

  // Slot 2 continued from the real main menu.
  const std::string clicks =
      Click(0.2, kMenuCanvas + std::string("StartMenu/Buttons/Start")) +
      Click(0.4, kMenuCanvas + std::string("SavegameMenu/Buttons/GameBlock_2_Load")) +
      Click(0.6, kMenuCanvas + std::string("SelectMenu/Buttons/Standard")) +
      Click(1.0, kMenuCanvas + std::string("OptionsMenu/Buttons/Start"));
  const LevelRun again = Hush(dir.path(), "--scene MainMenu", 30, {0.8, 30}, clicks, kRunOptions);
  ASSERT_EQ(again.result.status, 0) << again.result.out;
  ASSERT_EQ(again.dumps.size(), 2u) << again.result.out;
  const json& options = again.dumps[0];
  const json* panel = Object(options, "path", kMenuCanvas + std::string("OptionsMenu"));
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ((*panel)["activeInHierarchy"], true) << "the options panel is not open";
  const json* world =
      Object(options, "path", kMenuCanvas + std::string("OptionsMenu/Buttons/WorldPanel"));
  ASSERT_NE(world, nullptr);
  EXPECT_EQ((*world)["activeInHierarchy"], false) << "CONTINUE offers a world size";

  const json& level = again.dumps[1];
  ASSERT_EQ(level["activeScene"], "Level_1") << again.result.out;
  EXPECT_TRUE(Has(again, "Procedual world size 0 (from save slot 2)")) << again.result.out;
  EXPECT_EQ(Layout(level), built) << "the continued slot grew another building";
}

}  // namespace
}  // namespace hush::test::levels
