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

}  // namespace
}  // namespace hush::test
