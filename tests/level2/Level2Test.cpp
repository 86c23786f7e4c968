// Level_2 as the game ships it: it loads cleanly, it is reached from the first level's exit,
// and the real runner wins it from tests/level2/Level_2.input.jsonl (the gun from the cellar
// table, the corridor zombie, the hall's three from the corridor, the key, the gate, the yard).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RunnerDump.h"

namespace hush::test {
namespace {

using nlohmann::json;

int Stage(const json& d) {
  const json* m = DumpFields(d, "/Management", "Management");
  return m ? (*m)["Stage"].get<int>() : -1;
}

TEST(Level2, LoadsWithoutAWarning) {
  const RunnerResult r = RunScene("Level_2", "", 3.0, {});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("scene Level_2,"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" 0 warnings, 0 errors"), std::string::npos) << r.out;
  ASSERT_EQ(r.dumps.size(), 1u);
  EXPECT_EQ(Stage(r.dumps[0]), 1);
  // The zombies stand under "Objects", where the gun finds the ones to alarm.
  int zombies = 0;
  for (const json& o : r.dumps[0]["objects"])
    for (const json& c : o["components"])
      if (c["type"] == "Enemy") {
        EXPECT_EQ(o["path"].get<std::string>().rfind("/Objects/", 0), 0u) << o["path"];
        ++zombies;
      }
  EXPECT_GE(zombies, 3);
}

// The first level's exit (stage 104) loads Level_2, which starts at its own first stage.
TEST(Level2, StageOneHundredFourLeadsIntoItAtItsFirstStage) {
  const std::string dir = MakeTempDir("exit");
  std::ofstream(dir + "/in.jsonl")
      << R"({"t": 0.5, "call": "/Management", "method": "Management.GoToStage", "args": [104]})"
      << "\n";
  const RunnerResult r = RunScene("DevLevelSettings", dir + "/in.jsonl", 3.0, {});
  std::filesystem::remove_all(dir);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("Scene loaded: Level_2"), std::string::npos) << r.out;
  ASSERT_EQ(r.dumps.size(), 1u);
  EXPECT_EQ(r.dumps[0]["activeScene"], "Level_2");
  EXPECT_EQ(Stage(r.dumps[0]), 1);
}

// The developer mode (the scene alone) and the standard mode (a settings object carried in
// from the menu: keyboard and mouse on the touch controls, the pause and end panels).
class Level2Win : public ::testing::TestWithParam<bool> {};

TEST_P(Level2Win, AHeadlessRunWinsIt) {
  std::string scene = "Level_2";
  const std::string dir = MakeTempDir("level2");
  if (GetParam()) {
    std::ifstream in(std::string(HUSH_CONTENT_DIR) + "/scenes/Level_2.json");
    json level = json::parse(in);
    level["objects"].insert(level["objects"].begin(),
                            json::parse(R"({"name": "Settings", "tag": "Settings",
                                "components": [{"type": "Settings", "_SavegameSlot": 1}]})"));
    scene = dir + "/Level_2.json";
    std::ofstream(scene) << level.dump();
  }
  const std::vector<double> times = {4.0, 16.0, 21.0, 44.0, 56.0, 63.0};
  const RunnerResult r =
      RunScene(scene, std::string(HUSH_LEVEL2_TESTS) + "/Level_2.input.jsonl", 64.0, times);
  std::filesystem::remove_all(dir);
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_EQ(r.dumps.size(), times.size()) << r.out;
  for (const char* line : {"Go To Stage 2", "Go To Stage 3", "Go To Stage 4"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line;

  // The gun is taken in the cellar and shows its cartridges.
  const json& cellar = r.dumps[0];
  EXPECT_NE(DumpObject(cellar, "/Player/Body/Head/Eyes/Camera/ItemTray/Gun"), nullptr);
  EXPECT_EQ(FieldsOf(cellar, "/HUD/AmmoText", "Text")["text"], "8/8");
  // The corridor zombie falls in the corridor; the hall's fall at its doorway.
  EXPECT_FALSE(FieldsOf(r.dumps[1], "/Objects/ZombieCorridor", "Enemy")["alive"].get<bool>());
  EXPECT_EQ(Stage(r.dumps[2]), 3);
  for (const char* z :
       {"/Objects/ZombieHallWest", "/Objects/ZombieHallEast", "/Objects/ZombieGate"})
    EXPECT_FALSE(FieldsOf(r.dumps[3], z, "Enemy")["alive"].get<bool>()) << z;
  // The key opened the gate, and the yard ended the game.
  const json& yard = r.dumps[4];
  EXPECT_EQ(DumpObject(yard, "/Objects/GateKey"), nullptr) << "the key is used up";
  EXPECT_FALSE(FieldsOf(yard, "/ExitGate", "Interactable")["locked"].get<bool>());
  EXPECT_NE(FieldsOf(yard, "/ExitGate", "objDoor")["doorStatus"], 0);
  EXPECT_EQ(Stage(yard), 4);
  const json* end = DumpObject(r.dumps[5], "/Player/TouchMenu/Canvas/GameEndMenu");
  ASSERT_NE(end, nullptr);
  EXPECT_TRUE((*end)["activeInHierarchy"].get<bool>()) << "the game-end panel";
  EXPECT_GT(FieldsOf(r.dumps[5], "/Player", "Player")["HP"].get<int>(), 0);
  const int mode = FieldsOf(r.dumps[5], "/Player/Body/Head/Eyes/Camera/Interactions",
                            "Interactions")["InputMode"];
  EXPECT_EQ(mode, GetParam() ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, Level2Win, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Standard" : "Developer"; });

}  // namespace
}  // namespace hush::test
