// Where a VR player wakes: played from each VR menu through the real runner, a new game and
// the continued slot both stand the player on the wake room's floor, facing into the room,
// and the wake-up runs as in the standard mode.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "LevelRun.h"

namespace hush::test::levels {
namespace {

struct VRStartCase {
  const char* name;
  // The runner's scene options.
  const char* scene;
  // Clicks from the menu to START: a first run (consent and brightness first), then a run
  // that continues slot 1.
  std::vector<std::string> newGame, continued;
};

void PrintTo(const VRStartCase& c, std::ostream* os) {
  *os << c.name;
}

std::string Clicks(const std::vector<std::string>& paths) {
  std::string in;
  for (size_t i = 0; i < paths.size(); ++i)
    in += Line(0.3 + 0.2 * static_cast<double>(i), "\"click\": \"" + paths[i] + "\"");
  return in;
}

// Seconds after the last click at which the player is looked at: the level has loaded, grown,
// drawn its map and woken the player.
constexpr double kAfterStart = 20;

double Yaw(const json& o) {
  return o["euler"][1].get<double>();
}

// The player stands in the wake room (x -3..3, z -8..0) on its floor and does not fall; the
// view faces into the room (+z, towards the grown area's door).
void ExpectStandingInTheWakeRoom(const LevelRun& r, const std::string& when) {
  ASSERT_EQ(r.result.status, 0) << when << "\n" << r.result.out;
  ASSERT_EQ(r.dumps.size(), 2u) << when << "\n" << r.result.out;
  for (const json& s : r.dumps) {
    EXPECT_EQ(s["activeScene"], "Level_1") << when;
    const json* player = Object(s, "path", "/Player");
    ASSERT_NE(player, nullptr) << when;
    const json& p = (*player)["position"];
    EXPECT_GT(p[0].get<double>(), -3) << when;
    EXPECT_LT(p[0].get<double>(), 3) << when;
    EXPECT_GT(p[2].get<double>(), -8) << when;
    EXPECT_LT(p[2].get<double>(), 0) << when;
    // The body's middle, a little under a metre above the floor at y = 0.
    EXPECT_NEAR(p[1].get<double>(), 1.0, 0.1) << when;
    const json* camera = nullptr;
    for (const json& o : s["objects"])
      if (o["tag"] == "MainCamera" && o["activeInHierarchy"] == true) camera = &o;
    ASSERT_NE(camera, nullptr) << when;
    const double yaw = std::fmod(Yaw(*camera) + 360.0, 360.0);
    EXPECT_LT(std::min(yaw, 360.0 - yaw), 10.0) << when << ": the view's yaw " << yaw;
  }
  EXPECT_TRUE(Has(r, "Procedual Meshes Baked.")) << when;
  // The zone round the bed fires once the woken body has its collider again.
  EXPECT_TRUE(Has(r, "Event called Trigger_WakeUp Activated")) << when << "\n" << r.result.out;
}

class VRStart : public ::testing::TestWithParam<VRStartCase> {};

TEST_P(VRStart, ANewGameAndTheContinuedSlotWakeOnTheWakeRoomFloor) {
  const VRStartCase& c = GetParam();
  TempDir dir;
  const auto at = [](const std::vector<std::string>& clicks) {
    const double start = 0.3 + 0.2 * static_cast<double>(clicks.size());
    return std::vector<double>{start + kAfterStart - 2, start + kAfterStart};
  };
  const std::string common = std::string(c.scene) + " --seed 1 --dt 0.025";
  const LevelRun first =
      Hush(dir.path(), common, at(c.newGame).back() + 0.1, at(c.newGame), Clicks(c.newGame));
  ExpectStandingInTheWakeRoom(first, "new game");
  EXPECT_TRUE(Has(first, "Saved!")) << first.result.out;

  const LevelRun second =
      Hush(dir.path(), common, at(c.continued).back() + 0.1, at(c.continued), Clicks(c.continued));
  ExpectStandingInTheWakeRoom(second, "continued");
  EXPECT_TRUE(Has(second, "Loaded!")) << second.result.out;
}

const std::string kPhoneVR[] = {
    kMenuCanvas + "SelectMenu/Buttons/VR", kMenuCanvas + "SelectMenu/Error/Anyway",
    kMenuCanvas + "VRMenu/Buttons/NoInput", kMenuCanvas + "OptionsMenu/Buttons/Start"};

INSTANTIATE_TEST_SUITE_P(
    Menus, VRStart,
    ::testing::Values(
        VRStartCase{"PhoneVR",
                    "--scene MainMenu",
                    {"/Settings/Canvas/Box/Agree", kMenuCanvas + "BrightnessMenu/Buttons/Done",
                     kMenuCanvas + "StartMenu/Buttons/Start",
                     kMenuCanvas + "SavegameMenu/Buttons/GameBlock_1_New", kPhoneVR[0], kPhoneVR[1],
                     kPhoneVR[2], kPhoneVR[3]},
                    {kMenuCanvas + "StartMenu/Buttons/Start",
                     kMenuCanvas + "SavegameMenu/Buttons/GameBlock_1_Load", kPhoneVR[0],
                     kPhoneVR[1], kPhoneVR[2], kPhoneVR[3]}},
        VRStartCase{"Headset",
                    "--scene Oculus_MainMenu --vr simulated",
                    {"/OculusMenu/StartMenu/Start", "/OculusMenu/SavegameMenu/GameBlock_1_New"},
                    {"/OculusMenu/StartMenu/Start", "/OculusMenu/SavegameMenu/GameBlock_1_Load"}}),
    [](const ::testing::TestParamInfo<VRStartCase>& i) { return std::string(i.param.name); });

// A level without a VR start puts a VR player where it puts every player, facing the same way.
TEST(VRStartLevel2, WithoutAMarkerAVRPlayerStartsAtTheLevelsOwnStart) {
  TempDir dir;
  json scene = LevelScene("Level_2");
  InsertMenuSettings(scene, 1, 1, false);
  scene["objects"][0]["components"][0]["useVR"] = true;
  json authored;
  for (const json& o : scene["objects"])
    if (o["name"] == "Player") authored = o["position"];
  ASSERT_TRUE(authored.is_array());
  const std::string file = dir.path() + "/Level_2.json";
  std::ofstream(file) << scene.dump();
  const LevelRun r =
      Hush(dir.path(), "--scene-file " + file + " --vr simulated", 6, {3, 5.9}, "", "--seed 1");
  ASSERT_EQ(r.result.status, 0) << r.result.out;
  ASSERT_EQ(r.dumps.size(), 2u) << r.result.out;
  for (const json& s : r.dumps) {
    const json* player = Object(s, "path", "/Player");
    ASSERT_NE(player, nullptr);
    EXPECT_NEAR((*player)["position"][0].get<double>(), authored[0].get<double>(), 0.05);
    EXPECT_NEAR((*player)["position"][2].get<double>(), authored[2].get<double>(), 0.05);
    EXPECT_NEAR((*player)["position"][1].get<double>(), 1.0, 0.1) << "on the floor";
  }
}

}  // namespace
}  // namespace hush::test::levels
