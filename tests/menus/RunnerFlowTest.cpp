// The real runner on the shipped scenes, driven by its `click` and `key` input lines.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "MenuWorld.h"
#include "RunnerDump.h"

namespace hush::test {
namespace {

// The fields of the live settings object (the one not being destroyed) in a dump.
nlohmann::json LiveSettings(const nlohmann::json& dump) {
  nlohmann::json found;
  for (const auto& o : dump["objects"])
    for (const auto& c : o["components"])
      if (c["type"] == "Settings" && o["active"] == true) found = c["fields"];
  return found;
}

TEST(RunnerFlow, ClicksThroughTheMainMenuIntoANewGame) {
  const std::string dir = MakeTempDir("flow");
  // The menu set to start a small level of the game's own content.
  std::ofstream(dir + "/menu.json") << MainMenuScene({{"newGameScene", "DevLevelSettings"}});
  const std::string b = "/Menu/Canvas/";
  std::ofstream(dir + "/input.jsonl") << R"({"t": 0.2, "click": "/Settings/Canvas/Box/Agree"})"
                                         "\n"
                                      << R"({"t": 0.3, "click": ")" << b
                                      << R"(BrightnessMenu/Buttons/Done"})"
                                         "\n"
                                      << R"({"t": 0.4, "click": ")" << b
                                      << R"(StartMenu/Buttons/Start"})"
                                         "\n"
                                      << R"({"t": 0.6, "click": ")" << b
                                      << R"(SavegameMenu/Buttons/GameBlock_2_New"})"
                                         "\n"
                                      << R"({"t": 0.8, "click": ")" << b
                                      << R"(SelectMenu/Buttons/Standard"})"
                                         "\n"
                                      << R"({"t": 1.0, "click": ")" << b
                                      << R"(OptionsMenu/Buttons/DifficultyPanel/Right"})"
                                         "\n"
                                      << R"({"t": 1.2, "click": ")" << b
                                      << R"(OptionsMenu/Buttons/WorldPanel/Right"})"
                                         "\n"
                                      << R"({"t": 1.4, "click": ")" << b
                                      << R"(OptionsMenu/Buttons/GraphicsPanel/Left"})"
                                         "\n"
                                      << R"({"t": 1.6, "click": ")" << b
                                      << R"(OptionsMenu/Buttons/Start"})"
                                         "\n";
  const RunnerResult r = RunHush("--headless --scene-file " + ShellQuote(dir + "/menu.json") +
                                     " --seconds 10 --input " + ShellQuote(dir + "/input.jsonl") +
                                     " --until-log " + ShellQuote("Scene loaded: DevLevelSettings"),
                                 dir);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("(stopped at the log line)"), std::string::npos) << r.out;
  ASSERT_EQ(r.dumps.size(), 1u) << r.out;
  const nlohmann::json& dump = r.dumps[0];
  EXPECT_EQ(dump["activeScene"], "DevLevelSettings");
  const nlohmann::json s = LiveSettings(dump);
  EXPECT_EQ(s["_SavegameSlot"], 2);
  EXPECT_EQ(s["difficulty"], 3);
  EXPECT_EQ(s["worldsize"], 2);
  EXPECT_EQ(s["graphics"], 0);
  EXPECT_EQ(s["loadNextStage"], false);
  EXPECT_EQ(s["actStage"], 0);
  std::filesystem::remove_all(dir);
}

TEST(RunnerFlow, EscapeInALevelPausesTheClock) {
  const std::string dir = MakeTempDir("pause");
  std::ofstream(dir + "/input.jsonl") << R"({"t": 1.0, "key": "Escape", "state": "down"})"
                                         "\n"
                                      << R"({"t": 1.1, "key": "Escape", "state": "up"})"
                                         "\n";
  const RunnerResult r = RunHush(
      "--headless --scene MenusRoom --seconds 3 --input " + ShellQuote(dir + "/input.jsonl"), dir);
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_EQ(r.dumps.size(), 1u) << r.out;
  const nlohmann::json& dump = r.dumps[0];
  EXPECT_LT(dump["time"].get<double>(), 1.1) << "three seconds of frames, one of game time";
  const nlohmann::json* pause = DumpObject(dump, "/Player/TouchMenu/Canvas/PauseMenu");
  ASSERT_NE(pause, nullptr);
  EXPECT_EQ((*pause)["activeInHierarchy"], true);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hush::test
