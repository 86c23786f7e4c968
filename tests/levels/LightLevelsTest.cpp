// How Level_1 looks to a new player: the wake room readable at the brightness the calibration
// offers, and the torch the strongest light of the level, with its shadow.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelRun.h"
#include "platform/render/Image.h"

namespace hush::test::levels {
namespace {

// Mean grey (Rec. 601 luma) of a PNG, 0..255; -1 when it cannot be read.
double MeanGrey(const std::string& png) {
  Image img;
  std::string error;
  if (!LoadImageByName(png, "/", img, error) || img.width == 0) return -1;
  double sum = 0;
  for (size_t i = 0; i + 3 < img.rgba.size(); i += 4)
    sum += 0.299 * img.rgba[i] + 0.587 * img.rgba[i + 1] + 0.114 * img.rgba[i + 2];
  return sum / (static_cast<double>(img.width) * img.height);
}

// A first run as a player makes it: consent, the brightness as offered, a new game in slot 1,
// the standard mode, START at 1.3 s.
constexpr double kStart = 1.3;
std::string FirstRunClicks() {
  const std::string m = "/Menu/Canvas/";
  const std::vector<std::string> clicks = {
      "/Settings/Canvas/Box/Agree",      m + "BrightnessMenu/Buttons/Done",
      m + "StartMenu/Buttons/Start",     m + "SavegameMenu/Buttons/GameBlock_1_New",
      m + "SelectMenu/Buttons/Standard", m + "OptionsMenu/Buttons/Start"};
  std::string in;
  for (size_t i = 0; i < clicks.size(); ++i)
    in += Click(0.3 + 0.2 * static_cast<double>(i), clicks[i]);
  return in;
}

// Twenty seconds after START the player stands awake in the wake room: dark, but the walls, the
// door and the floor read (a grey of 9 was a black screen with a glowing tube).
TEST(LightLevels, TheWakeRoomReadsTwentySecondsAfterStart) {
  TempDir dir;
  const std::string shot = dir.path() + "/wake.png";
  const LevelRun r =
      Hush(dir.path(), "--scene MainMenu", kStart + 20.5, {kStart + 20.5}, FirstRunClicks(),
           "--seed 1 --screenshot " + std::to_string(kStart + 20) + ":" + ShellQuote(shot));
  ASSERT_EQ(r.result.status, 0) << r.result.out;
  ASSERT_FALSE(r.dumps.empty());
  EXPECT_EQ(r.dumps.back()["activeScene"], "Level_1");
  const double grey = MeanGrey(shot);
  EXPECT_GE(grey, 18.0);
  EXPECT_LE(grey, 70.0);
}

// The torch outshines every lamp of both levels and keeps its shadow, so what the player points
// at is always the brightest thing in view. Flashes (lightning, the muzzle flash) are brighter
// for an instant and do not count.
TEST(LightLevels, TheTorchIsTheStrongestLightAndCastsTheShadow) {
  TempDir dir;
  for (const char* scene : {"Level_1", "Level_2"}) {
    SCOPED_TRACE(scene);
    const std::string file = WriteLevel(dir.path(), 1, 1, false, scene);
    const LevelRun r = Hush(dir.path(), "--scene-file " + ShellQuote(file), 0.5, {0.5});
    ASSERT_EQ(r.result.status, 0) << r.result.out;
    ASSERT_FALSE(r.dumps.empty());
    double torch = -1;
    bool torchShadow = false;
    std::vector<std::pair<std::string, double>> lamps;
    for (const json& o : r.dumps.back()["objects"]) {
      if (!o.value("activeInHierarchy", false)) continue;
      bool flash = false;
      for (const json& c : o["components"]) flash = flash || c["type"] == "ThunderWindow";
      if (flash) continue;
      for (const json& c : o["components"]) {
        if (c["type"] != "Light") continue;
        const double intensity = c["fields"].value("intensity", 0.0);
        const std::string path = o["path"];
        if (path.rfind("/Player/", 0) == 0 && c["fields"].value("lightType", "") == "spot") {
          torch = intensity;
          torchShadow = c["fields"].value("shadows", false);
        } else {
          lamps.emplace_back(path, intensity);
        }
      }
    }
    ASSERT_GT(torch, 0.0);
    EXPECT_TRUE(torchShadow);
    for (const auto& [path, intensity] : lamps) EXPECT_LT(intensity, torch) << path;
  }
}

}  // namespace
}  // namespace hush::test::levels
