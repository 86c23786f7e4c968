// The gamepad binding screen: its learning sequence from start to the settings object, with
// axes and with buttons, a restarted sequence, and a pad that disconnects mid-way.

#include <gtest/gtest.h>

#include "GameWorld.h"
#include "core/Settings.h"
#include "platform/input/InputSystem.h"
#include "player/Gamepad.h"

namespace hush::test {
namespace {

// Fixture for the binding screen: a menu scene with a settings object and a pad whose Description
// child carries the text. Tests inject raw input, let frames pass and read the pad's fields; the
// settings object is read once the sequence has ended.
class GamepadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(w.Load(SceneJson("MainMenu", {SettingsJson(), R"({"name": "VRGamepad",
        "components": [{"type": "Gamepad"}],
        "children": [{"name": "Description", "components": [{"type": "Text"}]}]})"})));
    w.Frames(1);
    pad = w.Get<Gamepad>("/VRGamepad");
    settings = w.Get<Settings>("/Settings");
  }
  InputSystem& in() { return w->System<InputSystem>(); }
  // One complete press. Both halves need frames of their own, because a step accepts a button on
  // its release and not on its press.
  void Tap(KeyCode k) {
    in().InjectKey(k, true);
    w.Frames(2);
    in().InjectKey(k, false);
    w.Frames(2);
  }
  // The axis goes back to 0 before returning, so the next step starts from a centred stick.
  void Push(const char* axis, float v) {
    in().InjectAxis(axis, v);
    w.Frames(2);
    in().InjectAxis(axis, 0);
    w.Frames(2);
  }
  GameWorld w;
  Gamepad* pad = nullptr;
  Settings* settings = nullptr;
};

// Steps run 1 up, 2 left, 3 down, 4 right, 5 first fire, 6 second fire, then 0 when finished. One
// axis covers two directions, so an axis for left jumps from 2 to 5.
TEST_F(GamepadTest, AxesUpThenLeftSkipDownAndRightAndStoreInTheSettings) {
  pad->StartConfig();
  w.Frames(2);
  EXPECT_EQ(pad->step, 1);
  Push("Vertical", 1.0f);
  EXPECT_EQ(pad->yAxis, "Vertical");
  EXPECT_FALSE(pad->invertYAxis);
  EXPECT_EQ(pad->step, 2);
  EXPECT_TRUE(pad->useAxis);
  // Left is the negative end, so -1 here is the plain orientation, as +1 is for up; neither sets
  // an invert flag.
  Push("Horizontal", -1.0f);
  EXPECT_EQ(pad->xAxis, "Horizontal");
  EXPECT_FALSE(pad->invertXAxis);
  EXPECT_EQ(pad->step, 5) << "down and right are not asked";
  Tap(KeyCode::JoystickButton0);
  EXPECT_EQ(pad->step, 6);
  Tap(KeyCode::JoystickButton1);
  EXPECT_EQ(pad->step, 0);
  EXPECT_EQ(settings->yAxis, "Vertical");
  EXPECT_EQ(settings->xAxis, "Horizontal");
  EXPECT_EQ(settings->btnFire1, static_cast<int>(KeyCode::JoystickButton0));
  EXPECT_EQ(settings->btnFire2, static_cast<int>(KeyCode::JoystickButton1));
}

TEST_F(GamepadTest, ButtonsAreAcceptedOnReleaseAndTheSameButtonNotTwice) {
  pad->StartConfig();
  w.Frames(2);
  // Held for three frames, one more than Tap waits, so an unchanged step is not for lack of
  // frames.
  in().InjectKey(KeyCode::JoystickButton3, true);
  w.Frames(3);
  EXPECT_EQ(pad->step, 1) << "held, not yet released";
  in().InjectKey(KeyCode::JoystickButton3, false);
  w.Frames(2);
  EXPECT_EQ(pad->step, 2);
  EXPECT_FALSE(pad->useAxis);
  Tap(KeyCode::JoystickButton3);
  EXPECT_EQ(pad->step, 2) << "the button of the previous step";
  Tap(KeyCode::JoystickButton4);
  EXPECT_EQ(pad->step, 3);
  // Restarting in the middle begins again at "press up" with nothing learned.
  pad->StartConfig();
  w.Frames(2);
  EXPECT_EQ(pad->step, 1);
  // Button 3 is accepted again at step 1, so the restart also forgot the last button. The six taps
  // answer steps 1 to 6 in order.
  for (KeyCode k : {KeyCode::JoystickButton3, KeyCode::JoystickButton4, KeyCode::JoystickButton5,
                    KeyCode::JoystickButton6, KeyCode::JoystickButton0, KeyCode::JoystickButton1})
    Tap(k);
  EXPECT_EQ(pad->step, 0);
  EXPECT_TRUE(settings->yAxis.empty());
  EXPECT_EQ(settings->btnUp, static_cast<int>(KeyCode::JoystickButton3));
  EXPECT_EQ(settings->btnLeft, static_cast<int>(KeyCode::JoystickButton4));
  EXPECT_EQ(settings->btnDown, static_cast<int>(KeyCode::JoystickButton5));
  EXPECT_EQ(settings->btnRight, static_cast<int>(KeyCode::JoystickButton6));
}

TEST_F(GamepadTest, APadThatDisconnectsMidWayIsLoggedAndTheSequenceWaits) {
  std::string error;
  // A host that cannot create a virtual pad skips the test and reports why.
  if (!in().AttachVirtualGamepad(error)) GTEST_SKIP() << error;
  LogCapture log;
  w.Seconds(1.1f);
  EXPECT_TRUE(pad->connected);
  EXPECT_EQ(log.Count("Connected"), 1);
  pad->StartConfig();
  w.Frames(2);
  in().SetVirtualGamepadButton(3, true);
  w.Frames(2);
  in().SetVirtualGamepadButton(3, false);
  w.Frames(2);
  // The last held code in enumeration order: the first pad's own code, not "any joystick".
  EXPECT_EQ(pad->btnUp, JoystickButton(1, 3));
  EXPECT_EQ(pad->step, 2);
  in().DetachVirtualGamepad();
  w.Seconds(1.1f);
  EXPECT_FALSE(pad->connected);
  EXPECT_EQ(log.Count("Disconnected"), 1);
  // Losing the pad neither resets the sequence nor advances it.
  EXPECT_EQ(pad->step, 2);
}

}  // namespace
}  // namespace hush::test
