// The run's sound as the player would hear it, recorded with --audio-out through OpenAL Soft's
// loopback mixer on the run's own clock: the file itself, her steps in space, her catch's
// sting, and a hunting Level_1 that never clips.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "RunnerDump.h"
#include "platform/audio/WavFile.h"

namespace hush::test {
namespace {

using nlohmann::json;

// Left and right loudness of frames [from, to) seconds.
struct Loudness {
  double left = 0, right = 0;
  double both() const { return std::sqrt(0.5 * (left * left + right * right)); }
};
Loudness Rms(const AudioClip& clip, double from, double to) {
  const auto a = static_cast<int64_t>(from * clip.sampleRate());
  const auto b = std::min(clip.frames(), static_cast<int64_t>(to * clip.sampleRate()));
  double l = 0, r = 0;
  for (int64_t i = a; i < b; ++i) {
    l += clip.samples()[static_cast<size_t>(2 * i)] * clip.samples()[static_cast<size_t>(2 * i)];
    r += clip.samples()[static_cast<size_t>(2 * i + 1)] *
         clip.samples()[static_cast<size_t>(2 * i + 1)];
  }
  const double n = std::max<double>(1, static_cast<double>(b - a));
  return {std::sqrt(l / n), std::sqrt(r / n)};
}
double Peak(const AudioClip& clip) {
  double p = 0;
  for (float s : clip.samples()) p = std::max(p, static_cast<double>(std::abs(s)));
  return p;
}

struct Recording {
  RunnerResult run;
  std::shared_ptr<AudioClip> clip;
};

// Runs `scene` (a scene object as JSON, or a shipped scene's name) headless and records it.
Recording Record(const json& scene, const std::string& input, double seconds,
                 const std::string& extra = "") {
  const std::string dir = MakeTempDir("audio");
  std::string args = "--headless --seed 1 --seconds " + std::to_string(seconds) + " --audio-out " +
                     ShellQuote(dir + "/out.wav") + " " + extra;
  if (scene.is_string()) {
    args += " --scene " + ShellQuote(scene.get<std::string>());
  } else {
    std::ofstream(dir + "/scene.json") << scene.dump();
    args += " --scene-file " + ShellQuote(dir + "/scene.json");
  }
  if (!input.empty()) {
    std::ofstream(dir + "/in.jsonl") << input;
    args += " --input " + ShellQuote(dir + "/in.jsonl");
  }
  Recording r{RunHush(args, dir), nullptr};
  std::string error;
  r.clip = WavFile::Load(dir + "/out.wav", error);
  std::filesystem::remove_all(dir);
  return r;
}

std::string Call(double t, const std::string& path, const std::string& method,
                 const std::string& args = "[]") {
  return "{\"t\": " + std::to_string(t) + ", \"call\": \"" + path + "\", \"method\": \"" + method +
         "\", \"args\": " + args + "}\n";
}

// A listener at head height facing +z (x to its right) and the ghost from the game's template.
json EarAndGhost(double x, double z) {
  return {{"scene", "Ears"},
          {"objects",
           {{{"name", "Ear"},
             {"tag", "MainCamera"},
             {"position", {0, 1.6, 0}},
             {"components", {{{"type", "Camera"}}, {{"type", "AudioListener"}}}}},
            {{"name", "Ghost"}, {"template", "ghost"}, {"position", {x, 0, z}}}}}};
}

TEST(AudioOut, WritesTheRunsSoundOnItsOwnClock) {
  const Recording r = Record("MainMenu", "", 1.5);
  ASSERT_EQ(r.run.status, 0) << r.run.out;
  ASSERT_NE(r.clip, nullptr);
  EXPECT_EQ(r.clip->channels(), 2);
  EXPECT_EQ(r.clip->sampleRate(), 44100);
  EXPECT_NEAR(static_cast<double>(r.clip->frames()), 1.5 * 44100, 2.0);
  // The menu's music plays.
  EXPECT_GT(Rms(*r.clip, 0.5, 1.5).both(), 1e-3);
}

TEST(AudioOut, IsRefusedWithoutTheHeadlessRunnerAndFailsAnUnwritableFile) {
  const std::string hush = ShellQuote(BuildDir() + "/hush");
  const CommandResult windowed = RunCommand(hush + " --scene MainMenu --audio-out x.wav");
  EXPECT_EQ(windowed.status, 2);
  EXPECT_NE(windowed.out.find("--audio-out: only with --headless"), std::string::npos)
      << windowed.out;
  const std::string dir = MakeTempDir("audio");
  const CommandResult full =
      RunCommand(hush + " --headless --scene MainMenu --frames 3 --data-dir " + ShellQuote(dir) +
                 " --audio-out /dev/full/x.wav");
  std::filesystem::remove_all(dir);
  EXPECT_EQ(full.status, 1);
  EXPECT_NE(full.out.find("--audio-out: cannot write /dev/full/x.wav"), std::string::npos)
      << full.out;
}

struct StepCase {
  const char* name;
  double x;  // her place, metres to the listener's right (negative: left)
};
void PrintTo(const StepCase& c, std::ostream* os) {
  *os << c.name;
}

class HerSteps : public ::testing::TestWithParam<StepCase> {};

// Her walk loop where she stands: at 2 m it is louder than at 10 m, and it comes from her side.
TEST_P(HerSteps, AreLouderNearAndComeFromHerSide) {
  const StepCase& c = GetParam();
  auto steps = [](double x) {
    const Recording r =
        Record(EarAndGhost(x, 0.5), Call(0.1, "/Ghost/Walk", "AudioSource.Play"), 2.0);
    EXPECT_EQ(r.run.status, 0) << r.run.out;
    return r.clip ? Rms(*r.clip, 0.5, 2.0) : Loudness{};
  };
  const Loudness near = steps(c.x), far = steps(c.x * 5);
  EXPECT_GT(near.both(), 1e-3);
  EXPECT_GT(near.both(), 2.0 * far.both()) << "near " << near.both() << " far " << far.both();
  const double her = c.x < 0 ? near.left : near.right, other = c.x < 0 ? near.right : near.left;
  EXPECT_GT(her, 1.5 * other) << "left " << near.left << " right " << near.right;
}

INSTANTIATE_TEST_SUITE_P(Sides, HerSteps,
                         ::testing::Values(StepCase{"left_2m", -2}, StepCase{"right_2m", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Her catch comes with a cry loud against the quiet before it, and does not clip.
TEST(AudioOut, HerCatchStings) {
  json scene;
  {
    std::ifstream in(std::string(HUSH_CONTENT_DIR) + "/scenes/Figures.json");
    scene = json::parse(in);
  }
  for (json& o : scene["objects"])
    if (o["name"] == "Ghost") o["position"] = {0, 0, 1.6};
  const Recording r = Record(scene, Call(0.5, "/Ghost", "Ghost.InitGhost", "[2]"), 2.5,
                             "--until-log Slendr:Attack");
  ASSERT_NE(r.run.out.find("stopped at the log line"), std::string::npos) << r.run.out;
  ASSERT_NE(r.clip, nullptr);
  const double caught = r.clip->length();
  // Record on past the catch: the cry is in the half second after it.
  const Recording after =
      Record(scene, Call(0.5, "/Ghost", "Ghost.InitGhost", "[2]"), caught + 0.6);
  ASSERT_NE(after.clip, nullptr);
  const double before = Rms(*after.clip, 0.1, caught - 0.05).both();
  const double sting = Rms(*after.clip, caught, caught + 0.5).both();
  EXPECT_GT(sting, 0.02);
  EXPECT_GT(sting, 4.0 * before) << "before " << before << " sting " << sting;
  // The loudest moment of the game, still under -1 dBFS.
  EXPECT_LT(Peak(*after.clip), std::pow(10.0, -1.0 / 20.0));
}

// The heartbeat follows the hit points: silent at full health, louder with each point lost,
// silent again once healed. The player stands alone in the figures' room.
TEST(AudioOut, TheHeartbeatFollowsTheHitPoints) {
  json scene;
  {
    std::ifstream in(std::string(HUSH_CONTENT_DIR) + "/scenes/Figures.json");
    scene = json::parse(in);
  }
  json kept = json::array();
  for (const json& o : scene["objects"])
    if (o["name"] != "Ghost" && o["name"] != "Objects") kept.push_back(o);
  scene["objects"] = kept;
  const std::string hit = "[1]";
  const std::string in =
      Call(2, "/Player", "Player.GetHit", hit) + Call(5, "/Player", "Player.GetHit", hit) +
      Call(8, "/Player", "Player.GetHit", hit) + Call(11, "/Player", "Player.RegainHealth", "[3]");
  const Recording r = Record(scene, in, 14);
  ASSERT_EQ(r.run.status, 0) << r.run.out;
  ASSERT_NE(r.clip, nullptr);
  // Each window starts after the hit's own cry has faded.
  struct Window {
    const char* name;
    double from;
  };
  const Window windows[] = {{"full health", 0.5},
                            {"3 points", 3.5},
                            {"2 points", 6.5},
                            {"1 point", 9.5},
                            {"healed", 12.5}};
  double loud[5];
  for (size_t i = 0; i < 5; ++i)
    loud[i] = Rms(*r.clip, windows[i].from, windows[i].from + 1.4).both();
  for (size_t i = 1; i < 4; ++i)
    EXPECT_GT(loud[i], loud[i - 1] * 1.1) << windows[i].name << " " << loud[i] << " after "
                                          << windows[i - 1].name << " " << loud[i - 1];
  EXPECT_LT(loud[4], loud[1] * 0.7) << "healed " << loud[4] << ", 3 points " << loud[1];
}

// Every room has its ambient bed: standing still in any of them, the player hears the house
// (or the stone) breathe, never digital silence.
struct RoomCase {
  const char* name;
  const char* level;
  double x, z;
};
void PrintTo(const RoomCase& c, std::ostream* os) {
  *os << c.name;
}
class AmbientBed : public ::testing::TestWithParam<RoomCase> {};
TEST_P(AmbientBed, IsHeardInTheRoom) {
  const RoomCase& c = GetParam();
  json level;
  {
    std::ifstream in(std::string(HUSH_CONTENT_DIR) + "/scenes/" + c.level + ".json");
    level = json::parse(in);
  }
  level["objects"].insert(level["objects"].begin(),
                          json{{"name", "Settings"},
                               {"tag", "Settings"},
                               {"components", {{{"type", "Settings"}, {"worldsize", 0}}}}});
  const std::string at = "[[" + std::to_string(c.x) + ", 1, " + std::to_string(c.z) + "]]";
  const Recording r = Record(level, Call(1, "/Player", "Player.SetNewPosition", at), 12);
  ASSERT_EQ(r.run.status, 0) << r.run.out;
  ASSERT_NE(r.clip, nullptr);
  // Past the wake-up lines and the first events, only the beds and the room sounds are left.
  EXPECT_GT(Rms(*r.clip, 9, 12).both(), 2e-3);
}
const RoomCase kRooms[] = {
    {"Level1WakeRoom", "Level_1", 0, -6.3},     {"Level1Hallway", "Level_1", 0, -9.5},
    {"Level1GrownCorridor", "Level_1", 0, 1.2}, {"Level2Cellar", "Level_2", 0, -2.5},
    {"Level2Corridor", "Level_2", 0, 10},       {"Level2Hall", "Level_2", 0, 24},
    {"Level2Yard", "Level_2", 0, 35},
};
INSTANTIATE_TEST_SUITE_P(Rooms, AmbientBed, ::testing::ValuesIn(kRooms),
                         [](const auto& info) { return std::string(info.param.name); });

// Level_1 with her awake and hunting the player where he stands: the mix stays below -1 dBFS.
TEST(AudioOut, AHuntingLevelNeverClips) {
  json level;
  {
    std::ifstream in(std::string(HUSH_CONTENT_DIR) + "/scenes/Level_1.json");
    level = json::parse(in);
  }
  // The settings object the main menu carries in: the standard mode, the smallest world.
  level["objects"].insert(level["objects"].begin(),
                          json{{"name", "Settings"},
                               {"tag", "Settings"},
                               {"components", {{{"type", "Settings"}, {"worldsize", 0}}}}});
  const Recording r =
      Record(level, Call(12, "/Management", "Management.GoToStage", "[2]"), 40, "--dt 0.025");
  ASSERT_EQ(r.run.status, 0) << r.run.out;
  ASSERT_NE(r.run.out.find("Go To Stage 2"), std::string::npos) << "she never woke";
  ASSERT_NE(r.clip, nullptr);
  EXPECT_GT(Rms(*r.clip, 1, 40).both(), 1e-3);
  EXPECT_LT(Peak(*r.clip), std::pow(10.0, -1.0 / 20.0));
}

// The player's volumes reach the mix: the main menu's music recorded again after the SOUND &
// VIEW page has turned a volume down, in the same data folder, against the same menu before.
struct VolumeCase {
  const char* name;
  const char* row;  // the page's row whose left arrow is pressed
  int presses;      // 10 % each
  double heard;     // the music's loudness after, against before
};
void PrintTo(const VolumeCase& c, std::ostream* os) {
  *os << c.name;
}

class PlayerVolume : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(PlayerVolume, ScalesTheMusicInTheMix) {
  const VolumeCase& c = GetParam();
  const std::string dir = MakeTempDir("volume");
  auto record = [&dir](const std::string& name) {
    const RunnerResult run =
        RunHush("--headless --seed 1 --scene MainMenu --seconds 2 --audio-out " +
                    ShellQuote(dir + "/" + name),
                dir);
    EXPECT_EQ(run.status, 0) << run.out;
    std::string error;
    const std::shared_ptr<AudioClip> clip = WavFile::Load(dir + "/" + name, error);
    EXPECT_NE(clip, nullptr) << error;
    return clip ? Rms(*clip, 0.5, 2.0).both() : 0.0;
  };
  const std::string canvas = "/Menu/Canvas/";
  const std::string opens[] = {canvas + "BrightnessMenu/Buttons/Done",
                               canvas + "StartMenu/Buttons/Settings",
                               canvas + "SettingsMenu/Buttons/SoundView"};
  std::string input;
  double t = 0.3;
  for (const std::string& path : {opens[1], opens[2]})
    input += json{{"t", t += 0.1}, {"click", path}}.dump() + "\n";
  for (int i = 0; i < c.presses; ++i)
    input += json{{"t", t += 0.1}, {"click", canvas + "SoundViewMenu/Buttons/" + c.row + "/Left"}}
                 .dump() +
             "\n";
  // Consent and brightness are answered first, so both recordings hear the same menu.
  std::ofstream(dir + "/first.jsonl")
      << json{{"t", 0.2}, {"click", "/Settings/Canvas/Box/Agree"}}.dump() + "\n" +
             json{{"t", 0.3}, {"click", opens[0]}}.dump() + "\n";
  const RunnerResult first = RunHush(
      "--headless --scene MainMenu --seconds 0.5 --input " + ShellQuote(dir + "/first.jsonl"), dir);
  ASSERT_EQ(first.status, 0) << first.out;
  std::ofstream(dir + "/in.jsonl") << input;
  const double before = record("before.wav");
  const RunnerResult pressed =
      RunHush("--headless --scene MainMenu --seconds " + std::to_string(t + 0.2) + " --input " +
                  ShellQuote(dir + "/in.jsonl"),
              dir);
  ASSERT_EQ(pressed.status, 0) << pressed.out;
  const double after = record("after.wav");
  std::filesystem::remove_all(dir);
  ASSERT_GT(before, 1e-3) << "the menu's music plays";
  EXPECT_NEAR(after / before, c.heard, 0.05) << "before " << before << " after " << after;
}

INSTANTIATE_TEST_SUITE_P(Rows, PlayerVolume,
                         ::testing::Values(VolumeCase{"music_at_half", "Music", 5, 0.5},
                                           VolumeCase{"master_off", "Master", 10, 0.0},
                                           VolumeCase{"effects_off_leaves_the_music", "Effects", 10,
                                                      1.0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hush::test
