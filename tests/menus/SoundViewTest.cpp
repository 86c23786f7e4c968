// The sound and view options through the real runner: pressed on the main menu's panel, in
// force at once, and in force again on the next run.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "MenuWorld.h"
#include "RunnerDump.h"

namespace hush::test {
namespace {

// Every AudioSource in a dump whose group is `group`: its fields.
std::vector<nlohmann::json> SourcesOf(const nlohmann::json& dump, const std::string& group) {
  // The type is tested first because "group" is looked up only on AudioSource components; indexing
  // a missing key of a const json value is not allowed, so the two tests must keep this order.
  std::vector<nlohmann::json> found;
  for (const auto& o : dump["objects"])
    for (const auto& c : o["components"])
      if (c["type"] == "AudioSource" && c["fields"]["group"] == group) found.push_back(c["fields"]);
  return found;
}

// The field of view of the camera tagged "MainCamera" in a dump; -1 when there is none.
double MainCameraFieldOfView(const nlohmann::json& dump) {
  // An inactive tagged object is passed over, and so is a tagged one without a Camera component:
  // the search goes on until a camera is found, and the first in dump order wins.
  for (const auto& o : dump["objects"])
    if (o["tag"] == "MainCamera" && o["activeInHierarchy"] == true)
      for (const auto& c : o["components"])
        if (c["type"] == "Camera") return c["fields"]["fieldOfView"].get<double>();
  return -1;
}

// Two runs share one directory: the first presses the options in the menu and checks them there,
// the second loads a level with no input at all. Nothing but that directory links the runs, so
// whatever the second one shows must have been stored by the first.
TEST(SoundViewRunner, VolumesAndFieldOfViewApplyAtOnceAndHoldOnTheNextRun) {
  const std::string dir = MakeTempDir("soundview");
  const std::string rows = kCanvas + "SoundViewMenu/Buttons/";
  // The way from the first screens to the sound and view panel. The clicks are 0.1 s apart because
  // each needs the panel that the one before it opens.
  std::vector<std::pair<double, std::string>> clicks = {
      {0.2, "/Settings/Canvas/Box/Agree"},
      {0.3, kCanvas + "BrightnessMenu/Buttons/Done"},
      {0.4, kCanvas + "StartMenu/Buttons/Settings"},
      {0.5, kCanvas + "SettingsMenu/Buttons/SoundView"},
  };
  double t = 0.6;
  // Queues presses of one row, 0.1 s apart. It moves t itself, so the calls below follow each
  // other in time: their 23 presses run from 0.6 s to 2.8 s and leave t at 2.9.
  auto press = [&](const std::string& path, int times) {
    for (int i = 0; i < times; ++i, t += 0.1) clicks.emplace_back(t, rows + path);
  };
  press("Master/Left", 2);        // 80%
  press("Music/Left", 5);         // 50%
  // From 100%, ten steps of 10% reach 0%; the eleventh must change nothing.
  press("Voice/Left", 11);        // stops at 0%
  press("Effects/Right", 1);      // stays at 100%
  press("FieldOfView/Right", 3);  // 75 degrees
  press("CameraMotion", 1);
  std::ofstream input(dir + "/input.jsonl");
  for (const auto& [at, path] : clicks)
    input << nlohmann::json{{"t", at}, {"click", path}}.dump() << "\n";
  // The runner is another reader of this file, so the buffered lines have to be on disk before it
  // starts.
  input.close();
  // The run's length is worked out from t, so added presses lengthen it by themselves: here 2.9 +
  // 0.2 = 3.1 s, which leaves 0.3 s after the last press.
  const RunnerResult menu =
      RunHush("--headless --scene MainMenu --seconds " + std::to_string(t + 0.2) + " --input " +
                  ShellQuote(dir + "/input.jsonl"),
              dir);
  ASSERT_EQ(menu.status, 0) << menu.out;
  // A fatal check, since everything below indexes dumps[0].
  ASSERT_EQ(menu.dumps.size(), 1u) << menu.out;
  const nlohmann::json& audio = menu.dumps[0]["summary"]["audio"];
  // Two steps of 0.1 down from full volume give 0.8. The tolerance takes up the rounding of
  // floating-point volumes.
  EXPECT_NEAR(audio["masterVolume"].get<double>(), 0.8, 1e-4) << audio;
  EXPECT_NEAR(audio["groupVolumes"]["music"].get<double>(), 0.5, 1e-4) << audio;
  EXPECT_NEAR(audio["groupVolumes"]["voice"].get<double>(), 0.0, 1e-4) << audio;
  EXPECT_NEAR(audio["groupVolumes"]["effects"].get<double>(), 1.0, 1e-4) << audio;
  // The menu's music plays at its own volume x music x master x the listener's volume.
  const auto music = SourcesOf(menu.dumps[0], "music");
  // Without this the loop below would pass on an empty list and the gains would go unchecked.
  ASSERT_FALSE(music.empty());
  const double listener = audio["listenerVolume"].get<double>();
  // The 0.5 and 0.8 are the music and master volumes set above. A source with volume 1 under a
  // listener volume of 1 must come out at a gain of 0.4.
  for (const auto& s : music)
    EXPECT_NEAR(s["gain"].get<double>(), s["volume"].get<double>() * 0.5 * 0.8 * listener, 1e-4)
        << s;
  const nlohmann::json* labels = DumpFields(menu.dumps[0], rows + "FieldOfView/Value", "Text");
  ASSERT_NE(labels, nullptr);
  EXPECT_EQ((*labels)["text"], "75");
  const nlohmann::json* motion = DumpFields(menu.dumps[0], rows + "CameraMotion/Label", "Text");
  ASSERT_NE(motion, nullptr);
  EXPECT_EQ((*motion)["text"], "CAMERA MOTION: OFF");

  // The next run, straight into a level: the stored options are in force from its start.
  const RunnerResult level = RunHush("--headless --scene DevLevelSettings --seconds 0.5", dir);
  ASSERT_EQ(level.status, 0) << level.out;
  ASSERT_EQ(level.dumps.size(), 1u) << level.out;
  EXPECT_NEAR(level.dumps[0]["summary"]["audio"]["groupVolumes"]["music"].get<double>(), 0.5, 1e-4);
  EXPECT_NEAR(level.dumps[0]["summary"]["audio"]["masterVolume"].get<double>(), 0.8, 1e-4);
  // An exact comparison is enough here: with the voice volume at zero the whole product is zero,
  // whatever the other factors are.
  for (const auto& s : SourcesOf(level.dumps[0], "voice")) EXPECT_EQ(s["gain"], 0.0) << s;
  // The level's own camera must carry the angle chosen in the menu. A level without an active main
  // camera gives -1 and fails here too.
  EXPECT_EQ(MainCameraFieldOfView(level.dumps[0]), 75.0);
  std::filesystem::remove_all(dir);
}

// The most flashes any light of the dumps shows within one second: a flash is a pair of
// opposite changes of its shown brightness, each by a tenth of its brightest or more.
int MostFlashesInASecond(const nlohmann::json& dumps) {
  // One list of (time, brightness) for each light, keyed by the object's path. The dumps have to
  // come in time order, because the steps below read each list as a curve over time.
  std::map<std::string, std::vector<std::pair<double, double>>> series;
  for (const auto& d : dumps)
    for (const auto& o : d["objects"])
      for (const auto& c : o["components"])
        if (c["type"] == "Light")
          series[o["path"]].emplace_back(d["time"].get<double>(),
                                         c["fields"]["shownBrightness"].get<double>());
  int most = 0;
  for (const auto& [path, s] : series) {
    double top = 0;
    for (const auto& [t, v] : s) top = std::max(top, v);
    // The threshold is relative to each light's own peak, so a dim lamp is judged as strictly as a
    // bright one: a peak of 2.0 needs changes of 0.2.
    const double big = 0.1 * top;
    // The times of the changes that count: each turns the direction of the last one.
    std::vector<double> changes;
    // The furthest value reached since the last counted change. With direction still 0, no step
    // can match it, so the first counted change may go either way but must be big enough.
    double extreme = s.empty() ? 0 : s.front().second;
    int direction = 0;
    for (const auto& [t, v] : s) {
      // The sign of the move is taken from the extreme, not from the previous sample. A slow fade
      // spread over many frames therefore adds up: with a peak of 1.0, going 1.0, 0.95, 0.85
      // ignores the first step (0.05) and counts the second (0.15).
      const int d = v > extreme ? 1 : (v < extreme ? -1 : 0);
      if (d == 0) continue;
      if (d == direction) {
        // Moving the extreme along means a later turn is measured from the real peak or trough. A
        // turn that is too small leaves it alone, so flicker below the threshold neither counts
        // nor resets anything.
        extreme = v;  // still going the same way
      } else if (std::abs(v - extreme) >= big && big > 0) {
        changes.push_back(t);
        direction = d;
        extreme = v;
      }
    }
    // Each change in turn opens a window of one second that excludes its far end, and j stops at
    // the first change outside it.
    for (size_t i = 0; i < changes.size(); ++i) {
      size_t j = i;
      while (j < changes.size() && changes[j] - changes[i] < 1.0) ++j;
      // Two changes make one flash and an odd one is dropped: seven changes in a window are three
      // flashes, eight are four.
      most = std::max(most, static_cast<int>((j - i) / 2));
    }
  }
  return most;
}

// The quick light effects side by side, watched every frame for four seconds.
RunnerResult WatchLamps(const std::string& dir) {
  // The lamps stand in a row 3 apart, at x = 3, 6, 9, 12 and 15, each built from the template that
  // shares its name.
  nlohmann::json scene = {{"scene", "Lamps"}, {"objects", nlohmann::json::array()}};
  int x = 0;
  for (const char* lamp : {"lamp_spark", "lamp_blink", "lamp_police", "lamp_tube", "lamp_sign"})
    scene["objects"].push_back({{"name", lamp}, {"template", lamp}, {"position", {x += 3, 2, 0}}});
  // The temporary stream closes at the end of this statement, so the scene is fully written before
  // the runner opens it.
  std::ofstream(dir + "/lamps.json") << scene.dump();
  // The fixed seed gives the run before the option and the run after it the same random input,
  // which makes the two comparable.
  std::string args =
      "--headless --scene-file " + ShellQuote(dir + "/lamps.json") + " --seed 3 --seconds 4";
  // This asks for 239 dumps, from 1/60 s to 239/60 s (about 3.98 s), all inside the four seconds.
  for (int f = 1; f < 240; ++f) args += " --dump-at " + std::to_string(f / 60.0);
  return RunHush(args, dir);
}

// Watches the lamps, sets the option in a separate run, and watches them again in the same
// directory. The order matters: the first watch has to happen before anything is stored there.
TEST(SoundViewRunner, ReduceFlashingKeepsEveryLightToThreeFlashesASecond) {
  const std::string dir = MakeTempDir("flashes");
  const RunnerResult before = WatchLamps(dir);
  ASSERT_EQ(before.status, 0) << before.out;
  // Flashes can only be counted if the curve is sampled finely, so a run that gives far fewer
  // dumps than were asked for must not reach the count.
  ASSERT_GT(before.dumps.size(), 200u);
  // The control: if the lamps were slow to begin with, the limit checked at the end would prove
  // nothing.
  EXPECT_GT(MostFlashesInASecond(before.dumps), 3) << "the lamps flash fast without the option";

  // The option set on the panel, as a player would, in a run of its own.
  std::ofstream(dir + "/panel.json")
      << nlohmann::json{{"scene", "Panel"},
                        {"objects",
                         {{{"name", "Panel"}, {"components", {{{"type", "SoundViewPanel"}}}}}}}}
             .dump();
  // The argument is the index of the panel's switch. Index 1 is the one this test relies on; the
  // tests below use 0 for camera motion and 2 for captions.
  std::ofstream(dir + "/toggle.jsonl") << nlohmann::json{{"t", 0.1},
                                                         {"call", "/Panel"},
                                                         {"method", "SoundViewPanel.Toggle"},
                                                         {"args", {1}}}
                                              .dump()
                                       << "\n";
  const RunnerResult set =
      RunHush("--headless --scene-file " + ShellQuote(dir + "/panel.json") +
                  " --seconds 0.3 --input " + ShellQuote(dir + "/toggle.jsonl"),
              dir);
  ASSERT_EQ(set.status, 0) << set.out;

  const RunnerResult after = WatchLamps(dir);
  ASSERT_EQ(after.status, 0) << after.out;
  ASSERT_GT(after.dumps.size(), 200u);
  EXPECT_LE(MostFlashesInASecond(after.dumps), 3);
  std::filesystem::remove_all(dir);
}

// How far the camera strays from its place on the head (the largest change of its offset from
// the head, metres plus degrees) while the player walks straight ahead for two seconds.
double CameraStraysWhileWalking(const std::string& dir) {
  // The key goes down at 0.5 s and no line releases it, so the player is still walking when the
  // run ends.
  std::ofstream(dir + "/walk.jsonl")
      << nlohmann::json{{"t", 0.5}, {"key", "W"}, {"state", "down"}}.dump() << "\n";
  std::string args = "--headless --scene DevLevelSettings --seed 1 --seconds 3 --input " +
                     ShellQuote(dir + "/walk.jsonl");
  // Twenty dumps from 1.0 s to 2.9 s. The first comes half a second after the key, which leaves
  // the start of the walk out of the measurement.
  for (int i = 0; i < 20; ++i) args += " --dump-at " + std::to_string(1.0 + i * 0.1);
  const RunnerResult r = RunHush(args, dir);
  // These are EXPECT checks because the ASSERT macros return without a value and so do not compile
  // in a function that returns one.
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.dumps.size(), 20u) << r.out;
  double most = 0;
  std::vector<double> first;
  for (const auto& d : r.dumps) {
    const nlohmann::json* cam = DumpObject(d, "/Player/Body/Head/Eyes/Camera");
    const nlohmann::json* head = DumpObject(d, "/Player/Body/Head");
    if (!cam || !head) return -1;
    std::vector<double> offset;
    // Six numbers for each dump, position and angle in turn for the three axes.
    for (int k = 0; k < 3; ++k) {
      offset.push_back((*cam)["position"][k].get<double>() - (*head)["position"][k].get<double>());
      offset.push_back((*cam)["euler"][k].get<double>() - (*head)["euler"][k].get<double>());
    }
    // The first dump is the reference, so a constant distance between camera and head counts as no
    // movement. The result is the largest single change among the six numbers, not a sum of metres
    // and degrees.
    if (first.empty()) first = offset;
    for (size_t k = 0; k < offset.size(); ++k)
      most = std::max(most, std::abs(offset[k] - first[k]));
  }
  return most;
}

// The same seeded walk is measured twice, with switch 0 toggled in a run between them. The first
// result shows that there is motion to remove.
TEST(SoundViewRunner, CameraMotionOffHoldsTheViewStillOnTheHead) {
  const std::string dir = MakeTempDir("motion");
  EXPECT_GT(CameraStraysWhileWalking(dir), 0.01) << "the head bobs with camera motion on";
  std::ofstream(dir + "/panel.json")
      << nlohmann::json{{"scene", "Panel"},
                        {"objects",
                         {{{"name", "Panel"}, {"components", {{{"type", "SoundViewPanel"}}}}}}}}
             .dump();
  std::ofstream(dir + "/toggle.jsonl") << nlohmann::json{{"t", 0.1},
                                                         {"call", "/Panel"},
                                                         {"method", "SoundViewPanel.Toggle"},
                                                         {"args", {0}}}
                                              .dump()
                                       << "\n";
  ASSERT_EQ(RunHush("--headless --scene-file " + ShellQuote(dir + "/panel.json") +
                        " --seconds 0.3 --input " + ShellQuote(dir + "/toggle.jsonl"),
                    dir)
                .status,
            0);
  EXPECT_LT(CameraStraysWhileWalking(dir), 1e-3);
  std::filesystem::remove_all(dir);
}

// Sets the panel switch `which` (SoundViewPanel::Switch) in a run of its own, as a press would.
void ToggleInARun(const std::string& dir, int which) {
  std::ofstream(dir + "/panel.json")
      << nlohmann::json{{"scene", "Panel"},
                        {"objects",
                         {{{"name", "Panel"}, {"components", {{{"type", "SoundViewPanel"}}}}}}}}
             .dump();
  std::ofstream(dir + "/toggle.jsonl") << nlohmann::json{{"t", 0.1},
                                                         {"call", "/Panel"},
                                                         {"method", "SoundViewPanel.Toggle"},
                                                         {"args", {which}}}
                                              .dump()
                                       << "\n";
  // The run's result is only checked here; the switch reaches the caller's next run through dir,
  // so both must use the same directory.
  const RunnerResult r = RunHush("--headless --scene-file " + ShellQuote(dir + "/panel.json") +
                                     " --seconds 0.3 --input " + ShellQuote(dir + "/toggle.jsonl"),
                                 dir);
  EXPECT_EQ(r.status, 0) << r.out;
}

struct CaptionCase {
  const char* name;
  bool captionsOn;
  double doorZ;  // the listener looks along +z
  const char* shown;
};

// Lets GoogleTest print a case by its name instead of as raw bytes. It stays in the struct's
// namespace so that argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& os, const CaptionCase& c) {
  return os << c.name;
}

class SoundCaptionRun : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(SoundCaptionRun, ADoorSlamIsCaptionedOnTheSubtitlePanel) {
  const CaptionCase& c = GetParam();
  const std::string dir = MakeTempDir("caption");
  // Must come before the scene's run, which picks the option up from dir. Otherwise the new
  // directory holds no stored option and the defaults apply.
  if (c.captionsOn) ToggleInARun(dir, 2);
  nlohmann::json scene = nlohmann::json::parse(R"({"scene": "Hall", "objects": [
    {"name": "Eye", "tag": "MainCamera", "position": [0, 1.6, 0],
     "components": [{"type": "Camera"}, {"type": "AudioListener"}]},
    {"name": "Door", "template": "door"},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Subtitle", "components": [{"type": "RectTransform", "sizeDelta": [900, 60]},
        {"type": "Text", "fontSize": 24}, {"type": "Subtitle"}]}]}]})");
  // Index 1 is the door in the list above, so reordering those objects means changing this index.
  // The listener is at z = 0, which makes doorZ the distance with its sign: -5 is five behind, 5
  // is five ahead.
  scene["objects"][1]["position"] = {0, 0, c.doorZ};
  std::ofstream(dir + "/hall.json") << scene.dump();
  std::ofstream(dir + "/slam.jsonl")
      << nlohmann::json{{"t", 0.5}, {"call", "/Door"}, {"method", "objDoor.Action2"}}.dump()
      << "\n";
  // The door is called at 0.5 s and the run lasts 1.5 s, so the caption has a second to appear.
  const RunnerResult r = RunHush("--headless --scene-file " + ShellQuote(dir + "/hall.json") +
                                     " --seconds 1.5 --input " + ShellQuote(dir + "/slam.jsonl"),
                                 dir);
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_EQ(r.dumps.size(), 1u) << r.out;
  const nlohmann::json* text = DumpFields(r.dumps[0], "/Canvas/Subtitle", "Text");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ((*text)["text"], c.shown);
  std::filesystem::remove_all(dir);
}

// The last argument turns each case's name into the test's suffix, so names must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Doors, SoundCaptionRun,
    ::testing::Values(CaptionCase{"behind", true, -5, "[door slammed, behind you]"},
                      CaptionCase{"ahead", true, 5, "[door slammed, ahead]"},
                      CaptionCase{"out_of_hearing", true, -40, ""},
                      CaptionCase{"captions_off", false, -5, ""}),
    [](const ::testing::TestParamInfo<CaptionCase>& i) { return std::string(i.param.name); });

// One pad family and the labels expected for it. The padType text goes to the runner's --pad-type
// option as it stands.
struct PadCase {
  const char* name;
  const char* padType;
  const char* act;       // the act button's name before
  const char* remapped;  // after binding the north button to act
  const char* run;
  const char* pause;
};

std::ostream& operator<<(std::ostream& os, const PadCase& c) {
  return os << c.name;
}

class PadNames : public ::testing::TestWithParam<PadCase> {};

// The controls panel names the pad's buttons as printed on the connected pad, and a pad
// button is rebound by pressing it.
TEST_P(PadNames, TheControlsPanelNamesAndRebindsTheConnectedPadsButtons) {
  const PadCase& c = GetParam();
  const std::string dir = MakeTempDir("pad");
  const std::string rows = kCanvas + "ControlsMenu/Buttons/";
  std::ofstream input(dir + "/input.jsonl");
  const nlohmann::json lines[] = {
      {{"t", 0.1}, {"pad", "leftx"}, {"value", 0}},  // plugged in
      {{"t", 0.2}, {"click", "/Settings/Canvas/Box/Agree"}},
      {{"t", 0.3}, {"click", kCanvas + "BrightnessMenu/Buttons/Done"}},
      {{"t", 0.4}, {"click", kCanvas + "StartMenu/Buttons/Settings"}},
      {{"t", 0.5}, {"click", kCanvas + "SettingsMenu/Buttons/Controls"}},
      {{"t", 0.6}, {"click", rows + "Act/Pad"}},
      {{"t", 0.7}, {"pad", "north"}, {"state", "down"}},
      {{"t", 0.8}, {"pad", "north"}, {"state", "up"}},
  };
  for (const auto& l : lines) input << l.dump() << "\n";
  input.close();
  // The dump times fall between the input lines: 0.55 s is after the panel opens and before the
  // click on the row, 0.65 s is while the row waits for a button, and 1.0 s is after the north
  // button was pressed and released.
  const RunnerResult r = RunHush(
      "--headless --scene MainMenu --seconds 1.0 --dump-at 0.55 --dump-at 0.65 "
      "--dump-at 1.0 --input " +
          ShellQuote(dir + "/input.jsonl") + " --pad-type " + c.padType,
      dir);
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_EQ(r.dumps.size(), 3u) << r.out;
  // A missing label becomes "(none)", so the comparison fails with a readable text instead of
  // following a null pointer.
  auto label = [&](const nlohmann::json& d, const std::string& row) {
    const nlohmann::json* t = DumpFields(d, rows + row + "/Pad/Label", "Text");
    return t ? (*t)["text"].get<std::string>() : std::string("(none)");
  };
  EXPECT_EQ(label(r.dumps[0], "Act"), c.act);
  EXPECT_EQ(label(r.dumps[0], "Run"), c.run);
  EXPECT_EQ(label(r.dumps[1], "Act"), "press a button");
  EXPECT_EQ(label(r.dumps[2], "Act"), c.remapped);
  // Read from the last dump, after the rebinding, so it also shows that another row kept its
  // button.
  EXPECT_EQ(label(r.dumps[2], "Pause"), c.pause);
  std::filesystem::remove_all(dir);
}

// The names go with a button's place, not its letter: the bottom button reads A, Cross or B, and
// the right one B, Circle or A. Nintendo pads swap A and B, and X and Y, compared with Xbox pads.
INSTANTIATE_TEST_SUITE_P(Families, PadNames,
                         ::testing::Values(PadCase{"xbox", "xbox", "A", "Y", "B", "Menu"},
                                           PadCase{"playstation", "playstation", "Cross",
                                                   "Triangle", "Circle", "Options"},
                                           PadCase{"nintendo", "nintendo", "B", "X", "A", "+"}),
                         [](const ::testing::TestParamInfo<PadCase>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
}  // namespace hush::test
