// The ways a person's input reaches the game, played through the real runner: a pad's first
// press, a finger on the touch controls, the mouse after a pause, the consent dialogue.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "RunnerDump.h"

namespace hush::test {
namespace {

// A folder of its own for one test's scene and input files, removed at the end.
class InputPathsFiles {
 public:
  InputPathsFiles() : dir_(MakeTempDir("input-paths")) {}
  ~InputPathsFiles() { std::filesystem::remove_all(dir_); }
  InputPathsFiles(const InputPathsFiles&) = delete;
  InputPathsFiles& operator=(const InputPathsFiles&) = delete;
  std::string Put(const std::string& name, const std::string& text) const {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path) << text;
    return path;
  }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
};

// The standard mode's player in a small room (a settings object, as the menu leaves it), with
// `extra` objects beside it.
std::string StandardRoom(const std::string& extra = "", bool settings = true) {
  return std::string(R"({"scene": "InputRoom", "objects": [)") +
         (settings
              ? R"({"name": "Settings", "tag": "Settings", "components": [{"type": "Settings"}]},)"
              : "") +
         R"({"name": "Management", "tag": "Management", "components": [
          {"type": "Management", "Stage": 1, "loadableStage": false}, {"type": "Stages"}]},
        {"name": "Player", "template": "player", "position": [0, 1, -3]},)" +
         extra + R"({"name": "Room", "template": "player_room"}]})";
}

bool ActiveAt(const nlohmann::json& dump, const std::string& path) {
  const nlohmann::json* o = DumpObject(dump, path);
  return o && (*o)["activeInHierarchy"] == true;
}

// The player's heading (its body's yaw) in a dump, degrees.
double Heading(const nlohmann::json& dump) {
  const nlohmann::json* body = DumpObject(dump, "/Player/Body");
  return body ? (*body)["euler"][1].get<double>() : NAN;
}

double Turned(const nlohmann::json& before, const nlohmann::json& after) {
  return std::fabs(std::remainder(Heading(after) - Heading(before), 360.0));
}

// A pad whose very first line is a button: the press arrives although the pad connects only
// in the frame after that line (start pauses the standard mode).
TEST(InputPaths, APadsFirstLineMayBeAButtonPress) {
  const InputPathsFiles files;
  const std::string input = files.Put("pad.jsonl",
                                      "{\"t\": 1.0, \"pad\": \"start\", \"state\": \"down\"}\n"
                                      "{\"t\": 1.1, \"pad\": \"start\", \"state\": \"up\"}\n");
  const RunnerResult r = RunScene("MenusRoom", input, 2, {2});
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_EQ(r.dumps.size(), 1u) << r.out;
  EXPECT_TRUE(ActiveAt(r.dumps[0], "/Player/TouchMenu/Canvas/PauseMenu"))
      << "the start button did not pause";
}

// The first finger on a touch screen wakes the hidden controls and drags the look pad in one
// go: the view turns with that very drag.
TEST(InputPaths, TheFirstTouchOnTheLookPadTurnsTheView) {
  const InputPathsFiles files;
  const std::string scene = files.Put("room.json", StandardRoom());
  std::string lines = "{\"t\": 1.0, \"touch\": 0, \"state\": \"down\", \"pos\": [0.7, 0.5]}\n";
  for (int i = 1; i <= 10; ++i) {
    lines +=
        nlohmann::json{
            {"t", 1.0 + 0.05 * i}, {"touch", 0}, {"state", "move"}, {"pos", {0.7 + 0.02 * i, 0.5}}}
            .dump() +
        "\n";
  }
  lines += "{\"t\": 1.6, \"touch\": 0, \"state\": \"up\", \"pos\": [0.9, 0.5]}\n";
  const RunnerResult r = RunScene(scene, files.Put("touch.jsonl", lines), 2, {0.95, 2});
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_EQ(r.dumps.size(), 2u) << r.out;
  EXPECT_TRUE(ActiveAt(r.dumps[1], "/Player/Interface/TouchControls/LookTouchPad"))
      << "the touch did not wake the controls";
  EXPECT_GT(Turned(r.dumps[0], r.dumps[1]), 5.0) << "the first drag did not turn the view";
}

// The controls wake while a key is already in focus: the action button shows the grab icon
// at once, not the hand until the focus moves.
TEST(InputPaths, TheActionButtonShowsTheIconOfWhatWasInFocusBeforeTheControlsWoke) {
  const InputPathsFiles files;
  // No settings object: the controls stay asleep until the wake-up ends, as in a level.
  const std::string scene = files.Put(
      "room.json",
      StandardRoom(R"({"name": "Key", "template": "key", "position": [0, 1.68, -2.1]},)", false));
  const std::string input =
      files.Put("wake.jsonl",
                "{\"t\": 1.5, \"call\": \"/Player\", \"method\": \"Player.WakeEnd\"}\n"
                "{\"t\": 2.0, \"touch\": 0, \"state\": \"down\", \"pos\": [0.75, 0.5]}\n"
                "{\"t\": 2.1, \"touch\": 0, \"state\": \"up\", \"pos\": [0.75, 0.5]}\n");
  const RunnerResult r = RunScene(scene, input, 2.5, {1.4, 2.5});
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_EQ(r.dumps.size(), 2u) << r.out;
  const nlohmann::json* seen =
      DumpFields(r.dumps[0], "/Player/Body/Head/Eyes/Camera/Interactions", "Interactions");
  ASSERT_NE(seen, nullptr);
  ASSERT_EQ((*seen)["lastRecognized"], nlohmann::json({{"ref", "/Key"}}))
      << "the key was not in focus before the controls woke";
  const std::string fire1 = "/Player/Interface/TouchControls/Fire1";
  ASSERT_TRUE(ActiveAt(r.dumps[1], fire1)) << "the action button is not shown";
  const nlohmann::json* image = DumpFields(r.dumps[1], fire1, "Image");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ((*image)["sprite"], "generated:ring") << "the grab icon of the key in focus";
}

// Captured, paused with Escape, continued with a click on CONTINUE: the mouse turns the view
// again without another click.
TEST(InputPaths, TheMouseIsCapturedAgainAfterThePausePanelCloses) {
  const InputPathsFiles files;
  std::string lines =
      "{\"t\": 0.95, \"mouse\": \"left\", \"state\": \"click\"}\n"
      "{\"t\": 1.2, \"key\": \"Escape\", \"state\": \"press\"}\n"
      "{\"t\": 1.6, \"click\": \"/Player/TouchMenu/Canvas/PauseMenu/Buttons/Continue\"}\n";
  for (int i = 0; i < 10; ++i)
    lines += nlohmann::json{{"t", 2.2 + 0.05 * i}, {"axis", "Mouse X"}, {"value", 3}}.dump() + "\n";
  const RunnerResult r = RunScene("MenusRoom", files.Put("pause.jsonl", lines), 3, {1.4, 2.1, 3});
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_EQ(r.dumps.size(), 3u) << r.out;
  ASSERT_TRUE(ActiveAt(r.dumps[0], "/Player/TouchMenu/Canvas/PauseMenu")) << "not paused";
  ASSERT_FALSE(ActiveAt(r.dumps[1], "/Player/TouchMenu/Canvas/PauseMenu")) << "not continued";
  EXPECT_GT(Turned(r.dumps[1], r.dumps[2]), 5.0) << "the mouse no longer turns the view";
}

// The runner's walks steered with fingers alone: the first touch wakes the hidden controls,
// the stick walks, the look pad turns, the action button takes the key, and the walk back
// ends where it was sent.
TEST(InputPaths, TouchSteeringWalksTurnsAndTakesAKeyWithTheOnScreenControls) {
  const InputPathsFiles files;
  const std::string scene = files.Put(
      "room.json",
      StandardRoom(R"({"name": "Key", "template": "key", "position": [2.5, 0.9, 1.5]},)"));
  const std::string input = files.Put("walk.jsonl",
                                      "{\"t\": 1, \"walkTo\": \"/Key\", \"act\": true}\n"
                                      "{\"t\": 1, \"walkTo\": [-2, 1, -3]}\n");
  const RunnerResult r = RunScene(scene, input, 15, {15}, "--steer-with touch");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("walkTo (input line 1): acting on /Key"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("gave up"), std::string::npos) << r.out;
  ASSERT_EQ(r.dumps.size(), 1u);
  EXPECT_EQ(DumpObject(r.dumps[0], "/Key"), nullptr) << "the key was not taken";
  EXPECT_TRUE(ActiveAt(r.dumps[0], "/Player/Interface/TouchControls/LeftStick"));
  const nlohmann::json* player = DumpObject(r.dumps[0], "/Player");
  ASSERT_NE(player, nullptr);
  EXPECT_NEAR((*player)["position"][0].get<double>(), -2, 0.6) << (*player)["position"];
  EXPECT_NEAR((*player)["position"][2].get<double>(), -3, 0.6) << (*player)["position"];
}

// On the first run the consent dialogue opens over the main menu; the keyboard and a pad
// answer it as they work the menu.
TEST(InputPaths, TheConsentDialogueIsAnsweredWithTheKeyboardOrAPad) {
  struct Case {
    const char* name;
    std::string input;
  };
  const std::vector<Case> cases = {
      {"keys: Enter shows the focus, Tab moves it, Enter presses",
       "{\"t\": 0.5, \"key\": \"Return\", \"state\": \"press\"}\n"
       "{\"t\": 0.7, \"key\": \"Tab\", \"state\": \"press\"}\n"
       "{\"t\": 0.9, \"key\": \"Return\", \"state\": \"press\"}\n"},
      {"pad: the stick moves the focus, south presses",
       "{\"t\": 0.5, \"pad\": \"lefty\", \"value\": 1}\n"
       "{\"t\": 0.6, \"pad\": \"lefty\", \"value\": 0}\n"
       "{\"t\": 0.8, \"pad\": \"south\", \"state\": \"down\"}\n"
       "{\"t\": 0.9, \"pad\": \"south\", \"state\": \"up\"}\n"},
  };
  for (const Case& c : cases) {
    const InputPathsFiles files;
    const std::string input = files.Put("consent.jsonl", c.input);
    const std::string run = "--headless --scene MainMenu --seed 1 --seconds 1.5 --input " +
                            ShellQuote(input) + " --dump-at 0.3 --dump-at 1.5";
    const RunnerResult r = RunHush(run, files.dir());
    ASSERT_EQ(r.status, 0) << c.name << ": " << r.out;
    ASSERT_EQ(r.dumps.size(), 2u) << c.name << ": " << r.out;
    ASSERT_TRUE(ActiveAt(r.dumps[0], "/Settings/Canvas")) << c.name << ": no dialogue at first";
    EXPECT_FALSE(ActiveAt(r.dumps[1], "/Settings/Canvas")) << c.name << ": still unanswered";
    // The answer was stored: the next start does not ask again.
    const RunnerResult again = RunHush("--headless --scene MainMenu --seconds 0.2", files.dir());
    EXPECT_NE(again.out.find("GDPR consent already set."), std::string::npos)
        << c.name << ": " << again.out;
  }
}

}  // namespace
}  // namespace hush::test
