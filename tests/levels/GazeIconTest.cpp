// The floating icon of an object to look at closely (the office photo of Level_1): gaze cannot
// act on it, so in gaze mode it is gone; with a screen tap it stays. Played from the phone
// menu through the real runner, so the control mode is set as a new game sets it.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "LevelRun.h"

namespace hush::test::levels {
namespace {

struct IconCase {
  const char* name;
  // The phone VR menu's input button.
  const char* input;
  int inputMode;
  bool iconActive;
};

void PrintTo(const IconCase& c, std::ostream* os) {
  *os << c.name;
}

class WatchableIcon : public ::testing::TestWithParam<IconCase> {};

TEST_P(WatchableIcon, ShowsOnlyWhereTheModeCanActOnIt) {
  const IconCase& c = GetParam();
  const std::string menu = "/Menu/Canvas/";
  const std::vector<std::string> clicks = {
      "/Settings/Canvas/Box/Agree",       menu + "BrightnessMenu/Buttons/Done",
      menu + "StartMenu/Buttons/Start",   menu + "SavegameMenu/Buttons/GameBlock_1_New",
      menu + "SelectMenu/Buttons/VR",     menu + "SelectMenu/Error/Anyway",
      menu + "VRMenu/Buttons/" + c.input, menu + "OptionsMenu/Buttons/Start"};
  std::string in;
  for (size_t i = 0; i < clicks.size(); ++i)
    in += Line(0.3 + 0.2 * static_cast<double>(i), "\"click\": \"" + clicks[i] + "\"");
  TempDir dir;
  const LevelRun r = Hush(dir.path(), "--scene MainMenu --seed 1 --dt 0.025", 12, {11.9}, in);
  ASSERT_EQ(r.result.status, 0) << r.result.out;
  ASSERT_EQ(r.dumps.size(), 1u) << r.result.out;
  const json& s = r.dumps[0];
  ASSERT_EQ(s["activeScene"], "Level_1");
  EXPECT_EQ(Field(s, "/Player/Body/Head/Eyes/Camera/Interactions", "Interactions", "InputMode"),
            c.inputMode);
  const json* photo = Object(s, "path", "/Objects/Photo_Office");
  ASSERT_NE(photo, nullptr);
  // Icons share one name; the photo's floats just above it.
  const json& at = (*photo)["position"];
  const json* icon = nullptr;
  for (const json& o : s["objects"]) {
    if (o["path"] != "/Objects/InteractableIcons/InteractionIcon") continue;
    const json& p = o["position"];
    double d2 = 0;
    for (int i = 0; i < 3; ++i) {
      const double d = p[i].get<double>() - at[i].get<double>();
      d2 += d * d;
    }
    if (d2 < 0.3 * 0.3) icon = &o;
  }
  ASSERT_NE(icon, nullptr) << "no icon by the photo";
  EXPECT_EQ((*icon)["activeInHierarchy"], c.iconActive);
}

INSTANTIATE_TEST_SUITE_P(PhoneVR, WatchableIcon,
                         ::testing::Values(IconCase{"Gaze", "NoInput", 2, false},
                                           IconCase{"ScreenTap", "ButtonInput", 3, true}),
                         [](const ::testing::TestParamInfo<IconCase>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
}  // namespace hush::test::levels
