// The real `hush` runner on the game's own content: a first scene that hands its settings to
// the developer level, which carries a settings object of its own.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "RunnerDump.h"

namespace hush::test {
namespace {

namespace fs = std::filesystem;

// The first scene lists its settings object after the object that moves on to the level;
// the level lists its own copy (slot 1, continuing) after its manager. The player's choices
// win.
// A record missing from a dump fails the test that reads it instead of crashing the run.
TEST(RunnerDumpRecords, AMissingRecordFailsTheTest) {
  const nlohmann::json dump = nlohmann::json::parse(
      R"({"objects": [{"path": "/A", "components": [{"type": "T", "fields": {"x": 1}}]}]})");
  EXPECT_EQ(FieldsOf(dump, "/A", "T")["x"], 1);
  EXPECT_EQ(ObjectOf(dump, "/A")["path"], "/A");
  EXPECT_NONFATAL_FAILURE(FieldsOf(dump, "/A", "Other"), "no Other on /A");
  EXPECT_NONFATAL_FAILURE(FieldsOf(dump, "/B", "T"), "no T on /B");
  EXPECT_NONFATAL_FAILURE(ObjectOf(dump, "/B"), "no object /B");
}

TEST(LevelRun, ALevelsSettingsCopyChangesNothing) {
  const std::string dir = MakeTempDir("run");
  std::ofstream(dir + "/first.json") << R"({"scene": "MainMenu", "objects": [
      {"name": "Go", "components": [{"type": "OnStartLoadLevel", "_LevelName": "DevLevelSettings"}]},
      {"name": "Settings", "tag": "Settings", "components": [{"type": "Settings",
        "_SavegameSlot": 3, "actStage": 0, "loadNextStage": false, "difficulty": 4}]}]})";
  const RunnerResult r =
      RunHush("--headless --scene-file " + ShellQuote(dir + "/first.json") + " --seconds 1.2", dir);
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_EQ(r.dumps.size(), 1u) << r.out;
  const std::string& out = r.out;
  EXPECT_NE(out.find("Scene loaded: DevLevelSettings"), std::string::npos) << out;
  EXPECT_NE(out.find("Saved!"), std::string::npos) << out;
  EXPECT_EQ(out.find("Savegame could not be read"), std::string::npos) << out;
  EXPECT_TRUE(fs::exists(dir + "/Savegame_3%2FSaveGame.sav"));
  EXPECT_FALSE(fs::exists(dir + "/Savegame_1%2FSaveGame.sav"));
  const nlohmann::json& dump = r.dumps[0];
  const nlohmann::json* m = DumpFields(dump, "/Management", "Management");
  ASSERT_NE(m, nullptr);
  EXPECT_FALSE((*m)["_Settings"].is_null()) << "the manager keeps the live settings";
  EXPECT_EQ((*m)["_DevMode"], false);
  const nlohmann::json* s = DumpFields(dump, "/Settings", "Settings");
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
  const RunnerResult r =
      RunHush("--headless --scene-file " + ShellQuote(dir + "/level.json") + " --frames 3", dir);
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_EQ(r.dumps.size(), 1u) << r.out;
  const nlohmann::json* p = DumpFields(r.dumps[0], "/Player", "Player");
  const nlohmann::json* st = DumpFields(r.dumps[0], "/Management", "Stages");
  ASSERT_TRUE(p && st);
  EXPECT_EQ((*p)["useVR"], true);
  EXPECT_EQ((*st)["_VRMode"], true);
  fs::remove_all(dir);
}

// The menu's own settings object, carried into Level_2 at graphics level 3: a respawn blurs
// the picture and clears it again, and holding something up to the eyes sets the vignette.
TEST(LevelRun, TheMenusSettingsBlurARespawnAndVignetteAnInspection) {
  const std::string dir = MakeTempDir("run");
  std::ifstream menuFile(std::string(HUSH_CONTENT_DIR) + "/scenes/MainMenu.json");
  const nlohmann::json menu = nlohmann::json::parse(menuFile);
  nlohmann::json settings;
  for (const nlohmann::json& o : menu["objects"])
    if (o["name"] == "Settings") settings = o;
  ASSERT_TRUE(settings.is_object());
  for (nlohmann::json& c : settings["components"])
    if (c["type"] == "Settings") c["graphics"] = 3;
  nlohmann::json first = {{"scene", "MainMenu"}, {"objects", nlohmann::json::array()}};
  first["objects"].push_back(settings);
  first["objects"].push_back(nlohmann::json::parse(
      R"({"name": "Go", "components": [{"type": "OnStartLoadLevel", "_LevelName": "Level_2"}]})"));
  std::ofstream(dir + "/first.json") << first.dump();
  std::ofstream(dir + "/input.jsonl")
      << R"({"t": 2, "call": "/Management", "method": "Stages.Respawn"})"
         "\n"
         R"({"t": 8, "call": "/Player/Body/Head/Eyes/Camera/Interactions", "method": "Interactions.LookAtObject", "args": [{"ref": "/CellarTable"}, true]})"
         "\n";
  const RunnerResult r = RunHush("--headless --scene-file " + ShellQuote(dir + "/first.json") +
                                     " --input " + ShellQuote(dir + "/input.jsonl") +
                                     " --seconds 8.5 --dump-at 1.5 --dump-at 3.5 --dump-at 8.4",
                                 dir);
  fs::remove_all(dir);
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_EQ(r.dumps.size(), 3u) << r.out;
  auto live = [&r](size_t i) { return DumpFields(r.dumps[i], "/Settings", "PostProcessProfile"); };
  ASSERT_NE(live(0), nullptr) << "the settings object carries the live profile";
  EXPECT_EQ(r.dumps[0]["activeScene"], "Level_2");
  EXPECT_EQ(FieldsOf(r.dumps[0], "/Settings", "MobilePostProcessing")["_activeProfile"], 3);
  EXPECT_FALSE((*live(0))["blur"]);
  EXPECT_TRUE((*live(1))["blur"]) << "blurred while the player blacks out";
  EXPECT_GT((*live(1))["blurRadius"].get<float>(), 0.0f);
  EXPECT_FALSE((*live(2))["blur"]) << "clear again once awake";
  EXPECT_FLOAT_EQ((*live(2))["blurRadius"].get<float>(), 0.0f);
  EXPECT_FLOAT_EQ((*live(2))["vignettePower"].get<float>(), 0.3f);
}

}  // namespace
}  // namespace hush::test
