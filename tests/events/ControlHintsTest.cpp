// The hint lines name what the player has bound, on the device they play with.

#include <gtest/gtest.h>

#include <string>

#include "events/ControlHints.h"
#include "platform/input/KeyCode.h"
#include "player/SaveTypeControls.h"

namespace hush::test {
namespace {

// One row of the table: the control and device handed to ControlHintLine, whether the bindings are
// changed first, and the exact line expected back. The name becomes part of the gtest test name,
// so it has to be unique and made of letters and digits.
struct HintCase {
  const char* name;
  HintControl control;
  HintDevice device;
  bool rebound;  // forward Z, left Q, act F, pad act on the west button
  std::string line;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// HintCase. Without it a failing row would be printed as raw bytes instead of its name.
std::ostream& operator<<(std::ostream& os, const HintCase& c) {
  return os << c.name;
}

class ControlHintLines : public ::testing::TestWithParam<HintCase> {};

TEST_P(ControlHintLines, NameTheBoundKeysAndButtons) {
  const HintCase& c = GetParam();
  // Built afresh for each row, so one row's rebinding can't leak into the next and an unbound row
  // sees the struct's own defaults.
  SaveTypeControls keys;
  // Back and right are left alone on purpose: the rebound walk row then expects Z Q S D, a mix of
  // new and default keys, which fails if the line falls back to defaults as a whole.
  if (c.rebound) {
    keys.Forward_ = static_cast<int32_t>(KeyCode::Z);
    keys.Left_ = static_cast<int32_t>(KeyCode::Q);
    keys.Act_ = static_cast<int32_t>(KeyCode::F);
    keys.PadAct_ = static_cast<int32_t>(KeyCode::JoystickButton2);
  }
  EXPECT_EQ(ControlHintLine(c.control, keys, c.device), c.line);
}

// The desktop keys and the two desktop pads share the leading 0 and differ by the flag after it.
// kPhonePad leaves that flag false and still expects a PlayStation button name, so for its leading
// value the family has to count without the flag.
constexpr HintDevice kKeys{0, false, GamepadFamily::Xbox};
constexpr HintDevice kXboxPad{0, true, GamepadFamily::Xbox};
constexpr HintDevice kPsPad{0, true, GamepadFamily::PlayStation};
constexpr HintDevice kTouch{1, false, GamepadFamily::Xbox};
constexpr HintDevice kGaze{2, false, GamepadFamily::Xbox};
constexpr HintDevice kPhonePad{4, false, GamepadFamily::PlayStation};
constexpr HintDevice kHeadset{5, false, GamepadFamily::Xbox};

// The same default pad binding reads A on the Xbox family and Cross on the PlayStation one;
// rebound to JoystickButton2 it reads Square. In the rebound act row only the key changes, to F,
// while the left click stays in the sentence.
INSTANTIATE_TEST_SUITE_P(
    Lines, ControlHintLines,
    ::testing::Values(HintCase{"WalkDefaultKeys", HintControl::Walk, kKeys, false,
                               "Walk with W A S D; look around with the mouse."},
                      HintCase{"WalkReboundKeys", HintControl::Walk, kKeys, true,
                               "Walk with Z Q S D; look around with the mouse."},
                      HintCase{"ActReboundKey", HintControl::Act, kKeys, true,
                               "Press F or left click to use what is in front of you."},
                      HintCase{"WalkPad", HintControl::Walk, kXboxPad, false,
                               "Walk with the left stick; look around with the right stick."},
                      HintCase{"ActXboxPad", HintControl::Act, kXboxPad, false,
                               "Press A to use what is in front of you."},
                      HintCase{"ActPlayStationReboundWest", HintControl::Act, kPsPad, true,
                               "Press Square to use what is in front of you."},
                      HintCase{"ActPhoneVrPadWithoutDesktopPad", HintControl::Act, kPhonePad, false,
                               "Press Cross to use what is in front of you."},
                      HintCase{"ActTouch", HintControl::Act, kTouch, false,
                               "Tap the action button to use what is in front of you."},
                      HintCase{"ActGaze", HintControl::Act, kGaze, false,
                               "Hold your gaze on it to use it."},
                      HintCase{"WalkHeadset", HintControl::Walk, kHeadset, false,
                               "Walk with the left thumbstick; turn your head to look."},
                      HintCase{"BeltKeys", HintControl::Belt, kKeys, false,
                               "What you take goes to your belt: look down to see it."}),
    [](const ::testing::TestParamInfo<HintCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace hush::test
