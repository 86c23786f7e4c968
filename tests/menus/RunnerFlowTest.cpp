// The real runner on the shipped scenes, driven by its `click` and `key` input lines.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "MenuWorld.h"
#include "RunnerDump.h"

namespace hush::test {
namespace {

// The fields of the live settings object (the one not being destroyed) in a dump.
nlohmann::json LiveSettings(const nlohmann::json& dump) {
  // Stays a null value when no live settings object exists; if several matched, the last one would
  // win.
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
  // Times are in seconds and must keep this order, because each click needs the panel that the one
  // before it opened. The choices come back in the dump: block 2 as slot 2, difficulty Right as 3,
  // world Right as 2 and graphics Left as 0.
  const std::pair<double, std::string> clicks[] = {
      {0.2, "/Settings/Canvas/Box/Agree"},
      {0.3, kCanvas + "BrightnessMenu/Buttons/Done"},
      {0.4, kCanvas + "StartMenu/Buttons/Start"},
      {0.6, kCanvas + "SavegameMenu/Buttons/GameBlock_2_New"},
      {0.8, kCanvas + "SelectMenu/Buttons/Standard"},
      {1.0, kCanvas + "OptionsMenu/Buttons/DifficultyPanel/Right"},
      {1.2, kCanvas + "OptionsMenu/Buttons/WorldPanel/Right"},
      {1.4, kCanvas + "OptionsMenu/Buttons/GraphicsPanel/Left"},
      {1.6, kCanvas + "OptionsMenu/Buttons/Start"},
  };
  std::ofstream input(dir + "/input.jsonl");
  // Writes one JSON object per line, for example {"click":"/Settings/Canvas/Box/Agree","t":0.2}.
  for (const auto& [t, path] : clicks)
    input << nlohmann::json{{"t", t}, {"click", path}}.dump() << "\n";
  // The runner reads this file by its path, so the buffered lines must be on disk before it
  // starts.
  input.close();
  // Ten seconds is the upper limit; the run is meant to end sooner, at the log line for the loaded
  // level. The check for the "stopped at" text tells that ending from one where the time simply
  // ran out.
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

// NO on the first run's consent question: neither the ordinary card (the first save, the death
// panel) nor the one forced before a phone-VR load shows.
TEST(RunnerFlow, DecliningTheConsentShowsNoCard) {
  const std::string dir = MakeTempDir("consent");
  std::ofstream input(dir + "/input.jsonl");
  input << nlohmann::json{{"t", 0.2}, {"click", "/Settings/Canvas/Box/Decline"}}.dump() << "\n";
  for (const char* request : {"AdService.showInterstitial", "AdService.ForceInterstitial"})
    input << nlohmann::json{{"t", 0.5}, {"call", "/Settings"}, {"method", request}}.dump() << "\n";
  input.close();
  const RunnerResult r =
      RunHush("--headless --scene MainMenu --seconds 1.5 --dump-at 1.0 --input " +
                  ShellQuote(dir + "/input.jsonl"),
              dir);
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_EQ(r.dumps.size(), 1u) << r.out;
  EXPECT_NE(r.out.find("consent: no"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Interstitial Available"), std::string::npos) << r.out;
  const nlohmann::json* card = DumpObject(r.dumps[0], "/Settings/Interstitial");
  ASSERT_NE(card, nullptr);
  EXPECT_EQ((*card)["activeInHierarchy"], false);
  const nlohmann::json* ads = DumpFields(r.dumps[0], "/Settings", "AdService");
  ASSERT_NE(ads, nullptr);
  EXPECT_EQ((*ads)["adIsActive"], false);
  std::filesystem::remove_all(dir);
}

// The menus' room with the advert card on its settings object, and the player's yes to adverts.
std::string RoomWithCard(const std::string& dir) {
  nlohmann::json scene = nlohmann::json::parse(ReadContent("scenes/MenusRoom.json"));
  for (auto& o : scene["objects"]) {
    if (o["name"] != "Settings") continue;
    o["components"].push_back({{"type", "AdService"}, {"interstitialSeconds", 100}});
    o["components"].push_back({{"type", "GDPRDialogue"}});
    o["children"] = nlohmann::json::array(
        {{{"name", "Canvas"}, {"active", false}}, {{"name", "Interstitial"}, {"active", false}}});
  }
  const std::string path = dir + "/room.json";
  std::ofstream(path) << scene.dump();
  return path;
}

// The pause panel and the advert card each hold the clock for as long as they are up, whichever
// opened first and whichever closes first.
TEST(RunnerFlow, ThePausePanelAndTheCardEachHoldTheClockWhileTheyAreUp) {
  const std::string pause = "/Player/TouchMenu";
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> calls;  // (object, method) in turn
    bool paused, card, held;
  } rows[] = {
      {"pause opened over the card, card closed",
       {{"/Settings", "AdService.showInterstitial"},
        {pause, "TouchMenu.LoadPauseMenu"},
        {"/Settings", "AdService.CloseInterstitial"}},
       true,
       false,
       true},
      {"continue pressed while the card is up",
       {{pause, "TouchMenu.LoadPauseMenu"},
        {"/Settings", "AdService.showInterstitial"},
        {pause, "TouchMenu.ContinueGame"}},
       false,
       true,
       true},
      {"both closed",
       {{pause, "TouchMenu.LoadPauseMenu"},
        {"/Settings", "AdService.showInterstitial"},
        {pause, "TouchMenu.ContinueGame"},
        {"/Settings", "AdService.CloseInterstitial"}},
       false,
       false,
       false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string dir = MakeTempDir("holds");
    std::ofstream input(dir + "/input.jsonl");
    input << nlohmann::json{{"t", 0.1}, {"call", "/Settings"}, {"method", "GDPRDialogue.BtnAgree"}}
                 .dump()
          << "\n";
    double t = 0.2;
    for (const auto& [object, method] : row.calls) {
      input << nlohmann::json{{"t", t}, {"call", object}, {"method", method}}.dump() << "\n";
      t += 0.2;
    }
    input.close();
    const RunnerResult r = RunHush("--headless --scene-file " + ShellQuote(RoomWithCard(dir)) +
                                       " --seconds 1.5 --input " + ShellQuote(dir + "/input.jsonl"),
                                   dir);
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_EQ(r.dumps.size(), 1u) << r.out;
    const nlohmann::json& dump = r.dumps[0];
    EXPECT_FLOAT_EQ(dump["timeScale"].get<float>(), row.held ? 1e-5f : 1.0f);
    const nlohmann::json* panel = DumpObject(dump, pause + "/Canvas/PauseMenu");
    const nlohmann::json* card = DumpObject(dump, "/Settings/Interstitial");
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ((*panel)["activeInHierarchy"], row.paused);
    EXPECT_EQ((*card)["activeInHierarchy"], row.card);
    std::filesystem::remove_all(dir);
  }
}

TEST(RunnerFlow, EscapeInALevelPausesTheClock) {
  const std::string dir = MakeTempDir("pause");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // runner starts.
  std::ofstream(dir + "/input.jsonl") << R"({"t": 1.0, "key": "Escape", "state": "down"})"
                                         "\n"
                                      << R"({"t": 1.1, "key": "Escape", "state": "up"})"
                                         "\n";
  const RunnerResult r = RunHush(
      "--headless --scene MenusRoom --seconds 3 --input " + ShellQuote(dir + "/input.jsonl"), dir);
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_EQ(r.dumps.size(), 1u) << r.out;
  const nlohmann::json& dump = r.dumps[0];
  // Game time runs normally until Escape at 1.0. The remaining two seconds, slowed by the pause
  // scale of 1e-5 that the touch-menu tests check, add about 0.00002, so the total stays under
  // 1.1.
  EXPECT_LT(dump["time"].get<double>(), 1.1) << "three seconds of frames, one of game time";
  const nlohmann::json* pause = DumpObject(dump, "/Player/TouchMenu/Canvas/PauseMenu");
  ASSERT_NE(pause, nullptr);
  EXPECT_EQ((*pause)["activeInHierarchy"], true);
  std::filesystem::remove_all(dir);
}

// The phone VR gamepad screen answered with a game controller, as a player does: the stick
// up and left, then the action and run buttons. The buttons are the screen's answers; the menu
// must not take the first for a press of its focused button (DONE, before anything is learnt)
// nor the second for the way back.
TEST(RunnerFlow, TheGamepadScreenLearnsThePadsButtons) {
  const std::string dir = MakeTempDir("pad");
  std::ofstream input(dir + "/input.jsonl");
  const std::string clicks[] = {
      "/Settings/Canvas/Box/Agree",           kCanvas + "BrightnessMenu/Buttons/Done",
      kCanvas + "StartMenu/Buttons/Start",    kCanvas + "SavegameMenu/Buttons/GameBlock_1_New",
      kCanvas + "SelectMenu/Buttons/VR",      kCanvas + "SelectMenu/Error/Anyway",
      kCanvas + "VRMenu/Buttons/GamepadInput"};
  double t = 0.3;
  for (const std::string& c : clicks) {
    input << nlohmann::json{{"t", t}, {"click", c}}.dump() << "\n";
    t += 0.2;
  }
  t += 0.5;
  for (const char* stick : {"lefty", "leftx"}) {
    input << nlohmann::json{{"t", t}, {"pad", stick}, {"value", -1}}.dump() << "\n";
    input << nlohmann::json{{"t", t + 0.5}, {"pad", stick}, {"value", 0}}.dump() << "\n";
    t += 1;
  }
  for (const char* button : {"south", "east"}) {
    input << nlohmann::json{{"t", t}, {"pad", button}, {"state", "down"}}.dump() << "\n";
    input << nlohmann::json{{"t", t + 0.5}, {"pad", button}, {"state", "up"}}.dump() << "\n";
    t += 1;
  }
  input.close();
  const RunnerResult r = RunHush("--headless --scene MainMenu --seconds " + std::to_string(t + 1) +
                                     " --input " + ShellQuote(dir + "/input.jsonl"),
                                 dir);
  std::filesystem::remove_all(dir);
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_EQ(r.dumps.size(), 1u) << r.out;
  const nlohmann::json s = LiveSettings(r.dumps[0]);
  EXPECT_EQ(s["useController"], true);
  EXPECT_EQ(s["yAxis"], "Vertical");
  EXPECT_EQ(s["xAxis"], "Horizontal");
  ASSERT_TRUE(s["btnFire1"].is_number() && s["btnFire2"].is_number()) << s.dump();
  EXPECT_NE(s["btnFire1"], 0) << "the action button";
  EXPECT_NE(s["btnFire2"], 0) << "the run button";
  EXPECT_NE(s["btnFire1"], s["btnFire2"]);
  // Learnt, the screen hands over to the game's options.
  const nlohmann::json* options = DumpObject(r.dumps[0], kCanvas + "OptionsMenu");
  ASSERT_NE(options, nullptr);
  EXPECT_EQ((*options)["activeInHierarchy"], true);
}

// Another window takes the focus in play: the pause panel opens, the clock holds and the sound
// fades out; the focus back brings the sound back and leaves the panel for the player.
TEST(RunnerFlow, LosingTheFocusPausesAndFadesTheSound) {
  const std::string dir = MakeTempDir("focus");
  std::ofstream(dir + "/input.jsonl") << R"({"t": 1.0, "focus": "lost"})"
                                         "\n"
                                      << R"({"t": 2.0, "focus": "gained"})"
                                         "\n";
  // Stopped while away (1.8 s of run time), and after coming back (3 s).
  for (const double seconds : {1.8, 3.0}) {
    SCOPED_TRACE(seconds);
    const RunnerResult r =
        RunHush("--headless --scene MenusRoom --seconds " + std::to_string(seconds) + " --input " +
                    ShellQuote(dir + "/input.jsonl"),
                dir);
    ASSERT_EQ(r.status, 0) << r.out;
    ASSERT_EQ(r.dumps.size(), 1u) << r.out;
    const nlohmann::json& d = r.dumps[0];
    EXPECT_LT(d["time"].get<double>(), 1.1) << "the clock holds while paused";
    const nlohmann::json* pause = DumpObject(d, "/Player/TouchMenu/Canvas/PauseMenu");
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ((*pause)["activeInHierarchy"], true) << "the panel waits for the player";
    EXPECT_EQ(d["summary"]["audio"]["focusGain"], seconds < 2 ? 0.0 : 1.0);
  }
  std::filesystem::remove_all(dir);
}

// The consent question on the first start, answered with a game controller alone: its south
// button takes the focus to the first answer and presses it.
TEST(RunnerFlow, TheConsentIsAnsweredWithAPadAlone) {
  const std::string dir = MakeTempDir("padconsent");
  std::ofstream input(dir + "/input.jsonl");
  for (int i = 0; i < 4; ++i) {
    input << nlohmann::json{{"t", 0.2 + 0.2 * i}, {"pad", "south"}, {"state", "down"}}.dump()
          << "\n";
    input << nlohmann::json{{"t", 0.3 + 0.2 * i}, {"pad", "south"}, {"state", "up"}}.dump() << "\n";
  }
  input.close();
  const RunnerResult r = RunHush(
      "--headless --scene MainMenu --seconds 1.2 --input " + ShellQuote(dir + "/input.jsonl"), dir);
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_EQ(r.dumps.size(), 1u) << r.out;
  EXPECT_NE(r.out.find("consent: yes"), std::string::npos) << r.out;
  const nlohmann::json* box = DumpObject(r.dumps[0], "/Settings/Canvas");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ((*box)["activeInHierarchy"], false) << "answered and gone";
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hush::test
