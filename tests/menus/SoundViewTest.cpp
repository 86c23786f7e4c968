// The sound and view options through the real runner: pressed on the main menu's panel, in
// force at once, and in force again on the next run.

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

// Every AudioSource in a dump whose group is `group`: its fields.
std::vector<nlohmann::json> SourcesOf(const nlohmann::json& dump, const std::string& group) {
  std::vector<nlohmann::json> found;
  for (const auto& o : dump["objects"])
    for (const auto& c : o["components"])
      if (c["type"] == "AudioSource" && c["fields"]["group"] == group) found.push_back(c["fields"]);
  return found;
}

// The field of view of the camera tagged "MainCamera" in a dump; -1 when there is none.
double MainCameraFieldOfView(const nlohmann::json& dump) {
  for (const auto& o : dump["objects"])
    if (o["tag"] == "MainCamera" && o["activeInHierarchy"] == true)
      for (const auto& c : o["components"])
        if (c["type"] == "Camera") return c["fields"]["fieldOfView"].get<double>();
  return -1;
}

TEST(SoundViewRunner, VolumesAndFieldOfViewApplyAtOnceAndHoldOnTheNextRun) {
  const std::string dir = MakeTempDir("soundview");
  const std::string rows = kCanvas + "SoundViewMenu/Buttons/";
  std::vector<std::pair<double, std::string>> clicks = {
      {0.2, "/Settings/Canvas/Box/Agree"},
      {0.3, kCanvas + "BrightnessMenu/Buttons/Done"},
      {0.4, kCanvas + "StartMenu/Buttons/Settings"},
      {0.5, kCanvas + "SettingsMenu/Buttons/SoundView"},
  };
  double t = 0.6;
  auto press = [&](const std::string& path, int times) {
    for (int i = 0; i < times; ++i, t += 0.1) clicks.emplace_back(t, rows + path);
  };
  press("Master/Left", 2);        // 80%
  press("Music/Left", 5);         // 50%
  press("Voice/Left", 11);        // stops at 0%
  press("Effects/Right", 1);      // stays at 100%
  press("FieldOfView/Right", 3);  // 75 degrees
  press("CameraMotion", 1);
  std::ofstream input(dir + "/input.jsonl");
  for (const auto& [at, path] : clicks)
    input << nlohmann::json{{"t", at}, {"click", path}}.dump() << "\n";
  input.close();
  const RunnerResult menu =
      RunHush("--headless --scene MainMenu --seconds " + std::to_string(t + 0.2) + " --input " +
                  ShellQuote(dir + "/input.jsonl"),
              dir);
  ASSERT_EQ(menu.status, 0) << menu.out;
  ASSERT_EQ(menu.dumps.size(), 1u) << menu.out;
  const nlohmann::json& audio = menu.dumps[0]["summary"]["audio"];
  EXPECT_NEAR(audio["masterVolume"].get<double>(), 0.8, 1e-4) << audio;
  EXPECT_NEAR(audio["groupVolumes"]["music"].get<double>(), 0.5, 1e-4) << audio;
  EXPECT_NEAR(audio["groupVolumes"]["voice"].get<double>(), 0.0, 1e-4) << audio;
  EXPECT_NEAR(audio["groupVolumes"]["effects"].get<double>(), 1.0, 1e-4) << audio;
  // The menu's music plays at its own volume x music x master x the listener's volume.
  const auto music = SourcesOf(menu.dumps[0], "music");
  ASSERT_FALSE(music.empty());
  const double listener = audio["listenerVolume"].get<double>();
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
  for (const auto& s : SourcesOf(level.dumps[0], "voice")) EXPECT_EQ(s["gain"], 0.0) << s;
  EXPECT_EQ(MainCameraFieldOfView(level.dumps[0]), 75.0);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hush::test
