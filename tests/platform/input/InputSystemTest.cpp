/*
 * Drives the input system from two sides: the Inject calls, which stand in for a player, and real
 * SDL events and a virtual gamepad after AttachDevices. Input given between frames is taken up by
 * the next world frame, so the tests inject, run a frame and then query. Edges such as key down or
 * key up last for that one frame, while held state stays until something changes it. The KeyCode
 * tests need no world and check names, numbers and the reading of scene values.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "TestWorld.h"
#include "platform/input/InputSystem.h"
#include "platform/input/KeyCodeCodec.h"

namespace hush::test {
namespace {

class InputTest : public ::testing::Test {
 protected:
  InputSystem& in() { return world_->System<InputSystem>(); }
  TestWorld world_;
};

TEST_F(InputTest, KeyGoesDownIsHeldAndComesUpOnFrameEdges) {
  in().InjectKey(KeyCode::W, true);
  world_.Frames(1);
  EXPECT_TRUE(in().GetKeyDown(KeyCode::W));
  EXPECT_TRUE(in().GetKey(KeyCode::W));
  EXPECT_TRUE(in().anyKey());
  world_.Frames(1);
  EXPECT_FALSE(in().GetKeyDown(KeyCode::W));
  EXPECT_TRUE(in().GetKey(KeyCode::W));
  in().InjectKey(KeyCode::W, false);
  world_.Frames(1);
  EXPECT_TRUE(in().GetKeyUp(KeyCode::W));
  EXPECT_FALSE(in().GetKey(KeyCode::W));
  world_.Frames(1);
  EXPECT_FALSE(in().GetKeyUp(KeyCode::W));
  EXPECT_FALSE(in().anyKey());
}

// A tap shorter than a frame must not get lost. The press is reported first and the release is put
// off to the following frame, so code that polls once per frame sees both edges in order.
TEST_F(InputTest, PressAndReleaseInOneFrameIsStillSeen) {
  in().InjectKey(KeyCode::Space, true);
  in().InjectKey(KeyCode::Space, false);
  world_.Frames(1);
  EXPECT_TRUE(in().GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(in().GetKey(KeyCode::Space));
  EXPECT_TRUE(in().GetButtonDown("Jump"));
  world_.Frames(1);
  EXPECT_TRUE(in().GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(in().GetKey(KeyCode::Space));
}

TEST_F(InputTest, KeyAxesReadRawAndEaseWhenSmoothed) {
  // Keys held together and the raw axis values they should give. Opposite keys cancel to 0, and
  // letters and arrows feed the same axes.
  struct Case {
    std::vector<KeyCode> held;
    float horizontal, vertical;
  };
  const Case cases[] = {
      {{KeyCode::D}, 1, 0},
      {{KeyCode::A}, -1, 0},
      {{KeyCode::A, KeyCode::D}, 0, 0},
      {{KeyCode::W, KeyCode::RightArrow}, 1, 1},
      {{KeyCode::S}, 0, -1},
      {{KeyCode::UpArrow, KeyCode::DownArrow}, 0, 0},
  };
  for (const Case& c : cases) {
    for (KeyCode k : c.held) in().InjectKey(k, true);
    world_.Frames(1);
    // Raw values jump straight to -1, 0 or 1 on the first frame; only GetAxis eases.
    EXPECT_EQ(in().GetAxisRaw("Horizontal"), c.horizontal);
    EXPECT_EQ(in().GetAxisRaw("Vertical"), c.vertical);
    for (KeyCode k : c.held) in().InjectKey(k, false);
    world_.Frames(30);  // long enough for the smoothed values to settle back
    EXPECT_EQ(in().GetAxis("Horizontal"), 0.0f);
  }
  // Smoothed: grows over a few frames to 1 (3 units per second).
  in().InjectKey(KeyCode::D, true);
  world_.Frames(1);
  // One frame of 0.02 s at 3 units per second gives about 0.06. Full deflection takes 17 frames,
  // so after 26 the value must sit at exactly 1, held there and not overshooting.
  const float first = in().GetAxis("Horizontal");
  EXPECT_GT(first, 0.0f);
  EXPECT_LT(first, 0.2f);
  world_.Frames(25);
  EXPECT_EQ(in().GetAxis("Horizontal"), 1.0f);
}

TEST_F(InputTest, InjectedAxesHoldAsTheirKindDoes) {
  // Mouse motion is one frame's worth; a stick-like axis stays until set again.
  ASSERT_TRUE(in().InjectAxis("Mouse X", 2.5f));
  ASSERT_TRUE(in().InjectAxis("Horizontal", -0.5f));
  world_.Frames(1);
  EXPECT_EQ(in().GetAxis("Mouse X"), 2.5f);
  EXPECT_EQ(in().GetAxisRaw("Horizontal"), -0.5f);
  world_.Frames(1);
  EXPECT_EQ(in().GetAxis("Mouse X"), 0.0f);
  // The smoothed reading gives the same -0.5: by the second frame the injected value comes through
  // in full.
  EXPECT_EQ(in().GetAxis("Horizontal"), -0.5f);
  // An injected stick value has no release of its own; setting it to 0 is what lets the axis go.
  ASSERT_TRUE(in().InjectAxis("Horizontal", 0.0f));
  world_.Frames(1);
  EXPECT_EQ(in().GetAxisRaw("Horizontal"), 0.0f);
  EXPECT_FALSE(in().InjectAxis("Sideways", 1.0f));
  LogCapture log;
  // The misspelled name is read twice but logged once, so a script polling it every frame does not
  // flood the log.
  EXPECT_EQ(in().GetAxis("Sideways"), 0.0f);
  EXPECT_EQ(in().GetAxis("Sideways"), 0.0f);
  EXPECT_EQ(log.Count("Input: no axis named \"Sideways\"; it reads 0"), 1);
}

TEST_F(InputTest, MousePositionMotionAndDelayedClick) {
  // Gives the pointer a starting point and a frame to settle, so the motion measured next is the
  // difference between two known positions.
  in().InjectMousePosition(Vec2(100, 50));
  world_.Frames(1);
  in().InjectMousePosition(Vec2(110, 45));
  in().InjectMouseButton(0, true);
  // The last argument delays the release by one frame, so a whole click can be queued in one go.
  in().InjectMouseButton(0, false, 1);
  world_.Frames(1);
  EXPECT_EQ(in().mousePosition(), Vec2(110, 45));
  EXPECT_FLOAT_EQ(in().GetAxisRaw("Mouse X"), 0.25f);  // 10 pixels * 0.025
  // The pointer went from y 50 to 45: -5 * 0.025 = -0.125, with the same sign as the change in
  // position.
  EXPECT_FLOAT_EQ(in().GetAxisRaw("Mouse Y"), -0.125f);
  EXPECT_TRUE(in().GetMouseButtonDown(0));
  EXPECT_TRUE(in().GetButton("Fire1"));
  world_.Frames(1);
  EXPECT_TRUE(in().GetMouseButtonUp(0));
  EXPECT_EQ(in().GetAxisRaw("Mouse X"), 0.0f);
}

TEST_F(InputTest, TouchesGoThroughTheirPhases) {
  in().InjectTouch(0, TouchPhase::Began, Vec2(10, 10));
  world_.Frames(1);
  ASSERT_EQ(in().touchCount(), 1);
  EXPECT_EQ(in().GetTouch(0).phase, TouchPhase::Began);
  world_.Frames(1);
  // Nothing was injected for this frame; a finger that stays down without news turns Stationary by
  // itself.
  EXPECT_EQ(in().GetTouch(0).phase, TouchPhase::Stationary);
  in().InjectTouch(0, TouchPhase::Moved, Vec2(30, 15));
  in().InjectTouch(1, TouchPhase::Began, Vec2(200, 100));
  world_.Frames(1);
  ASSERT_EQ(in().touchCount(), 2);
  EXPECT_EQ(in().GetTouch(0).phase, TouchPhase::Moved);
  // The delta is taken from the finger's last position: (30, 15) less (10, 10) is (20, 5).
  EXPECT_EQ(in().GetTouch(0).deltaPosition, Vec2(20, 5));
  EXPECT_EQ(in().GetTouch(1).fingerId, 1);
  in().InjectTouch(0, TouchPhase::Ended, Vec2(30, 15));
  world_.Frames(1);
  // A lifted finger is still listed for one frame so that its end can be seen, and is dropped on
  // the next.
  EXPECT_EQ(in().GetTouch(0).phase, TouchPhase::Ended);
  world_.Frames(1);
  ASSERT_EQ(in().touchCount(), 1);
  // GetTouch takes a place in the list, not a finger: once finger 0 is gone, finger 1 moves up to
  // index 0. Use fingerId to follow one finger over time.
  EXPECT_EQ(in().GetTouch(0).fingerId, 1);
  // Lifting a finger that never touched changes nothing.
  in().InjectTouch(7, TouchPhase::Ended, Vec2(0, 0));
  world_.Frames(1);
  EXPECT_EQ(in().touchCount(), 1);
}

TEST(KeyCodeTest, NamesRoundTripInAFixedAscendingOrder) {
  const auto all = AllKeyCodes();
  ASSERT_FALSE(all.empty());
  for (size_t i = 0; i < all.size(); ++i) {
    // Strictly ascending order also rules out two entries with the same number.
    if (i > 0) EXPECT_LT(static_cast<int>(all[i - 1]), static_cast<int>(all[i]));
    KeyCode back = KeyCode::None;
    const std::string_view name = KeyCodeName(all[i]);
    ASSERT_FALSE(name.empty());
    ASSERT_TRUE(KeyCodeFromName(name, back)) << name;
    EXPECT_EQ(back, all[i]);
  }
  // The joystick buttons close the list: any joystick first, then joysticks 1..8.
  EXPECT_EQ(all.back(), KeyCode::LastJoystickButton);
  // Joystick 0 stands for any joystick; numbered ones start at 1.
  EXPECT_EQ(JoystickButton(0, 3), KeyCode::JoystickButton3);
  EXPECT_EQ(KeyCodeName(JoystickButton(2, 5)), "Joystick2Button5");
  // Scene files may store a key as a plain number, as the next test shows, so these values have to
  // stay fixed.
  EXPECT_EQ(static_cast<int>(KeyCode::Space), 32);
  EXPECT_EQ(static_cast<int>(KeyCode::Joystick1Button0), 350);
}

// A key may be given by its exact name or its number, and null reads as None. A number has to
// belong to a key: 2 is refused although 0 and 32 are accepted. A boolean is refused too, and not
// taken as 1.
TEST(KeyCodeTest, SceneValuesReadByNameOrNumber) {
  struct Case {
    nlohmann::json value;
    bool ok;
    KeyCode want;
  };
  const Case cases[] = {
      {"Space", true, KeyCode::Space},
      {32, true, KeyCode::Space},
      {"JoystickButton0", true, KeyCode::JoystickButton0},
      {0, true, KeyCode::None},
      {nullptr, true, KeyCode::None},
      {"Spacebar", false, KeyCode::None},
      {1000, false, KeyCode::None},
      {2, false, KeyCode::None},
      {true, false, KeyCode::None},
  };
  for (const Case& c : cases) {
    KeyCode k = KeyCode::None;
    // A fresh context per row, so an error left by one value cannot satisfy the check for the
    // next.
    ReadContext ctx;
    EXPECT_EQ(FieldCodec<KeyCode>::Read(k, c.value, ctx), c.ok) << c.value.dump();
    if (c.ok) {
      EXPECT_EQ(k, c.want) << c.value.dump();
    } else {
      EXPECT_FALSE(ctx.error.empty());
    }
  }
}

TEST_F(InputTest, VirtualGamepadConnectsPressesAndDisconnects) {
  std::string error;
  ASSERT_TRUE(in().AttachDevices(error)) << error;
  const int index = SDL_JoystickAttachVirtual(
      SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  // The new device is noticed while a frame runs, so it is not listed before this.
  world_.Frames(1);
  ASSERT_EQ(in().GetJoystickNames().size(), 1u);
  EXPECT_FALSE(in().GetJoystickNames()[0].empty());

  // The test's own handle, needed to set the virtual button and stick; the input system reads the
  // device separately.
  SDL_Joystick* j = SDL_JoystickOpen(index);
  ASSERT_NE(j, nullptr);
  SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, 1);
  // SDL counts a stick pushed forward as negative, while the Vertical axis reads forward as +1, so
  // the sign is turned on the way.
  SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTY, -32767);  // stick pushed forward
  world_.Frames(2);
  // One press shows up under two codes, the one for any joystick and the one for joystick 1.
  EXPECT_TRUE(in().GetKey(KeyCode::JoystickButton0));
  EXPECT_TRUE(in().GetKey(KeyCode::Joystick1Button0));
  EXPECT_TRUE(in().GetButton("Jump"));
  EXPECT_NEAR(in().GetAxisRaw("Vertical"), 1.0f, 1e-3f);
  SDL_JoystickSetVirtualButton(j, SDL_CONTROLLER_BUTTON_A, 0);
  world_.Frames(2);
  EXPECT_FALSE(in().GetKey(KeyCode::JoystickButton0));
  SDL_JoystickClose(j);

  ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
  world_.Frames(1);
  EXPECT_TRUE(in().GetJoystickNames().empty());
  // The stick was still pushed forward when the device went away; its last value must not stay
  // behind on the axis.
  EXPECT_EQ(in().GetAxisRaw("Vertical"), 0.0f);
}

// The device mouse as SDL reports it: motion events summed over the frame at 0.1 axis units a
// pixel however long the frame lasts, and only while the cursor is captured.
TEST_F(InputTest, DeviceMouseMotionIsPixelsOfTheFrameAndOnlyWhileCaptured) {
  std::string error;
  ASSERT_TRUE(in().AttachDevices(error)) << error;
  // ASSERT_EQ returns from the function it is in, which must therefore return void. Here that is
  // the lambda, so a failed push does not end the test itself.
  const auto move = [](int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  };
  move(40, 0);
  world_.Frames(1);
  EXPECT_EQ(in().GetAxisRaw("Mouse X"), 0.0f) << "a free pointer turned the view";
  in().SetCursorLocked(true);
  // Two very different frame lengths must give the same result, which would fail if the motion
  // were scaled by the frame time. Three moves of (5, -2) sum to (15, -6), and at 0.025 a pixel
  // that is 0.375 across and, with the sign turned, 0.15 up. The 40 pixels moved before the lock
  // must not be added.
  for (const float dt : {1.0f / 30.0f, 1.0f / 144.0f}) {
    SCOPED_TRACE(dt);
    for (int i = 0; i < 3; ++i) move(5, -2);
    world_->Frame(dt);
    EXPECT_FLOAT_EQ(in().GetAxisRaw("Mouse X"), 0.375f);
    // Mouse axes are not eased: the smoothed reading equals the raw one within the same frame.
    EXPECT_FLOAT_EQ(in().GetAxis("Mouse X"), 0.375f);
    EXPECT_FLOAT_EQ(in().GetAxisRaw("Mouse Y"), 0.15f);  // up the screen is positive
  }
  world_.Frames(1);
  EXPECT_EQ(in().GetAxisRaw("Mouse X"), 0.0f);
  in().SetCursorLocked(false);
}

}  // namespace
}  // namespace hush::test
