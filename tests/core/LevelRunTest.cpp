// The real `hush` runner on the game's own content: a first scene that hands its settings to
// the developer level, which carries a settings object of its own.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "GameWorld.h"

namespace hush::test {
namespace {

namespace fs = std::filesystem;

// Runs the runner with `args` and its own data folder; the exit status and what it printed.
int Hush(const std::string& args, const std::string& dataDir, std::string& out) {
  const std::string log = dataDir + "/run.txt";
  const std::string cmd = std::string(std::getenv("HUSH_BUILD_DIR")) + "/hush " + args +
                          " --data-dir " + dataDir + " > " + log + " 2>&1";
  const int raw = std::system(cmd.c_str());
  std::stringstream ss;
  ss << std::ifstream(log).rdbuf();
  out = ss.str();
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

const nlohmann::json* Component(const nlohmann::json& dump, const std::string& path,
                                const std::string& type) {
  for (const auto& o : dump["objects"]) {
    if (o["path"] != path) continue;
    for (const auto& c : o["components"])
      if (c["type"] == type) return &c["fields"];
  }
  return nullptr;
}

// The first scene lists its settings object after the object that moves on to the level;
// the level lists its own copy (slot 1, continuing) after its manager. The player's choices
// win.
TEST(LevelRun, ALevelsSettingsCopyChangesNothing) {
  const std::string dir = MakeTempDir("run");
  std::ofstream(dir + "/first.json") << R"({"scene": "MainMenu", "objects": [
      {"name": "Go", "components": [{"type": "OnStartLoadLevel", "_LevelName": "DevLevelSettings"}]},
      {"name": "Settings", "tag": "Settings", "components": [{"type": "Settings",
        "_SavegameSlot": 3, "actStage": 0, "loadNextStage": false, "difficulty": 4}]}]})";
  std::string out;
  ASSERT_EQ(Hush("--headless --scene-file " + dir + "/first.json --seconds 1.2 --dump " + dir +
                     "/dump.json",
                 dir, out),
            0)
      << out;
  EXPECT_NE(out.find("Scene loaded: DevLevelSettings"), std::string::npos) << out;
  EXPECT_NE(out.find("Saved!"), std::string::npos) << out;
  EXPECT_EQ(out.find("Savegame could not be read"), std::string::npos) << out;
  EXPECT_TRUE(fs::exists(dir + "/Savegame_3%2FSaveGame.sav"));
  EXPECT_FALSE(fs::exists(dir + "/Savegame_1%2FSaveGame.sav"));
  const nlohmann::json dump = nlohmann::json::parse(std::ifstream(dir + "/dump.json"));
  const nlohmann::json* m = Component(dump, "/Management", "Management");
  ASSERT_NE(m, nullptr);
  EXPECT_FALSE((*m)["_Settings"].is_null()) << "the manager keeps the live settings";
  EXPECT_EQ((*m)["_DevMode"], false);
  const nlohmann::json* s = Component(dump, "/Settings", "Settings");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ((*s)["_SavegameSlot"], 3);
  EXPECT_EQ((*s)["difficulty"], 4);
  fs::remove_all(dir);
}

// A headset build whose settings object comes last in the file: everyone sees useVR on.
TEST(LevelRun, AHeadsetBuildsSettingsListedLastReachesEveryone) {
  const std::string dir = MakeTempDir("run");
  std::ofstream(dir + "/level.json") << R"({"scene": "Level_2", "objects": [
      {"name": "Management", "tag": "Management", "components": [
        {"type": "Management", "Stage": 0}, {"type": "Stages"}]},
      {"name": "Player", "template": "player"},
      {"name": "Settings", "tag": "Settings", "components": [{"type": "Settings", "OculusVR": true}]}]})";
  std::string out;
  ASSERT_EQ(
      Hush("--headless --scene-file " + dir + "/level.json --frames 3 --dump " + dir + "/dump.json",
           dir, out),
      0)
      << out;
  const nlohmann::json dump = nlohmann::json::parse(std::ifstream(dir + "/dump.json"));
  const nlohmann::json* p = Component(dump, "/Player", "Player");
  const nlohmann::json* st = Component(dump, "/Management", "Stages");
  ASSERT_TRUE(p && st);
  EXPECT_EQ((*p)["useVR"], true);
  EXPECT_EQ((*st)["_VRMode"], true);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace hush::test
