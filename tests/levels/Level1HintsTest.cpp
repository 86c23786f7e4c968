// The first rooms teach the controls in the player's own keys or buttons, a line each when
// first needed, played through the runner as a person would walk them.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "LevelRun.h"

namespace hush::test::levels {
namespace {

struct HintRun {
  const char* name;
  std::string options;             // runner options: how the walks steer
  std::vector<std::string> lines;  // the hints, in the order they show
};

std::ostream& operator<<(std::ostream& os, const HintRun& h) {
  return os << h.name;
}

class Level1Hints : public ::testing::TestWithParam<HintRun> {};

// Through the hallway and storage to the office key: the walk hint at the wake-up, the act
// hint at the first door in focus, the belt hint once the key is taken.
TEST_P(Level1Hints, NameTheControlsAsTheyAreFirstNeeded) {
  const HintRun& h = GetParam();
  TempDir dir;
  std::string in;
  if (h.options.find("pad") != std::string::npos)
    in += Line(0, "\"pad\": \"leftx\", \"value\": 0");  // plugged in before the first hint
  for (const char* step : {"/Door_Hall", "/Door_Storage", "/Drawer_Storage/Drawer",
                           "/Drawer_Storage/Drawer/Key_Office"})
    in += Line(1, std::string("\"walkTo\": \"") + step + "\", \"act\": true, \"within\": 1.0");
  const LevelRun r =
      Hush(dir.path(), "--scene Level_1", 120, {}, in,
           kRunOptions + " " + h.options + " --until-log \"" + h.lines.back() + "\"");
  ASSERT_EQ(r.result.status, 0) << r.result.out;
  size_t at = 0;
  for (const std::string& line : h.lines) {
    const size_t found = r.result.out.find("Control hint: " + line, at);
    ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n"
                                        << r.result.out;
    at = found;
  }
  ASSERT_EQ(r.dumps.size(), 1u);
  EXPECT_EQ(Field(r.dumps[0], "/Canvas/Subtitle", "Text", "text"), h.lines.back())
      << "the last hint is the line on screen";
}

const std::string kBelt = "What you take goes to your belt: look down to see it.";

INSTANTIATE_TEST_SUITE_P(
    Modes, Level1Hints,
    ::testing::Values(HintRun{"Keys",
                              "",
                              {"Walk with W A S D; look around with the mouse.",
                               "Press E or left click to use what is in front of you.", kBelt}},
                      HintRun{"PlayStationPad",
                              "--steer-with pad --pad-type playstation",
                              {"Walk with the left stick; look around with the right stick.",
                               "Press Cross to use what is in front of you.", kBelt}},
                      HintRun{"NintendoPad",
                              "--steer-with pad --pad-type nintendo",
                              {"Walk with the left stick; look around with the right stick.",
                               "Press B to use what is in front of you.", kBelt}}),
    [](const ::testing::TestParamInfo<HintRun>& i) { return std::string(i.param.name); });

// The way out of the wake room is findable without a map: the door to the hallway has a lamp
// of its own on the wake room's side, and a sound goes on beyond it.
TEST(Level1Hints, TheDoorToGoThroughIsLitAndHeardBeyond) {
  TempDir dir;
  const LevelRun r = Hush(dir.path(), "--scene Level_1", 1, {1}, "", kRunOptions);
  ASSERT_EQ(r.result.status, 0) << r.result.out;
  ASSERT_EQ(r.dumps.size(), 1u);
  const json* door = Object(r.dumps[0], "path", "/Door_Hall");
  ASSERT_NE(door, nullptr);
  // The panel spans 1 m along +x from its hinge.
  const double doorX = (*door)["position"][0].get<double>() + 0.5;
  const double doorZ = (*door)["position"][2].get<double>();
  std::vector<std::string> lamps, sounds;
  for (const json& o : r.dumps[0]["objects"]) {
    if (!o["activeInHierarchy"].get<bool>()) continue;
    const double x = o["position"][0].get<double>(), z = o["position"][2].get<double>();
    const double d = std::hypot(x - doorX, z - doorZ);
    for (const json& c : o["components"]) {
      if (c["type"] == "Light" && z > doorZ && d < 1.5) lamps.push_back(o["path"]);
      if (c["type"] == "AudioSource" && c["fields"].value("loop", false) && z < doorZ && d < 5)
        sounds.push_back(o["path"]);
    }
  }
  EXPECT_FALSE(lamps.empty()) << "no lamp by the door on the wake room's side";
  EXPECT_FALSE(sounds.empty()) << "nothing heard beyond the door";
}

}  // namespace
}  // namespace hush::test::levels
