// The VR control modes on the simulated runtime: gaze walking by pitch, the headset's touchpad
// walking and snap turns, the controller hint, the shoulder following the view, stereo.

#include <gtest/gtest.h>

#include "GameWorld.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/vr/VrRuntime.h"
#include "player/OculusGamepadCheck.h"
#include "player/OculusMovement.h"
#include "player/RBCharacterController.h"
#include "player/Shoulder.h"
#include "player/VRMovement.h"

namespace hush::test {
namespace {

class VrControlsTest : public ::testing::Test {
 protected:
  void Start(const std::string& flags) {
    ASSERT_TRUE(w.Load(SceneJson(
        "Level_2", {SettingsJson(flags), ManagementJson(0, false), PlayerJson(), FloorJson(400)})));
    w.Seconds(1.0f);
    root = w.Find("/Player");
    camera = w.Find("/Player/Body/Head/Eyes/Camera");
    motor = root->GetComponent<RBCharacterController>();
    ASSERT_TRUE(w->System<VrRuntime>().subsystemsRunning());
    ASSERT_TRUE(motor->active);
  }
  InputSystem& in() { return w->System<InputSystem>(); }
  // Sets the simulated head's pitch (degrees, down positive) with the mouse.
  void LookDown(float degrees) {
    in().InjectAxis("Mouse Y", -(degrees - pitch_) / 2.0f);
    pitch_ = degrees;
    w.Frames(1);
  }
  float Speed(float seconds = 0.5f) {
    const Vec3 a = root->transform().position();
    w.Seconds(seconds);
    Vec3 d = root->transform().position() - a;
    d.y = 0;
    return glm::length(d) / seconds;
  }
  float HeadYaw() {
    const float y = w.Find("/Player/Body/Head/Eyes")->transform().localEulerAngles().y;
    return y > 180 ? y - 360 : y;
  }
  GameWorld w;
  GameObject *root = nullptr, *camera = nullptr;
  RBCharacterController* motor = nullptr;
  float pitch_ = 0;
};

TEST_F(VrControlsTest, GazeWalkingFollowsThePitchAndItsSpeedCap) {
  Start(R"(, "useVR": true)");
  auto* vm = root->GetComponent<VRMovement>();
  ASSERT_TRUE(vm->enabled());
  EXPECT_TRUE(w->System<RenderSystem>().stereo());
  LogCapture log;
  struct Row {
    float pitch;
    bool walking;
  } rows[] = {{0, false}, {14, false}, {16, true}, {71, false}};
  for (const Row& r : rows) {
    LookDown(r.pitch);
    EXPECT_EQ(vm->moveForward_, r.walking) << r.pitch;
  }
  // Right after start the cap is 0: looking down 20 degrees walks nowhere.
  LookDown(20);
  EXPECT_TRUE(vm->moveForward_);
  EXPECT_NEAR(Speed(), 0.0f, 0.01f);
  // Past 35 it fades to the run speed within 0.8 s and logs once.
  LookDown(36);
  EXPECT_EQ(log.Count("RunMode"), 1);
  w.Seconds(0.9f);
  EXPECT_NEAR(motor->_actMaxSpeed, 3.6f, 0.05f);
  EXPECT_NEAR(Speed(), std::min(5.0f * std::sin(glm::radians(36.0f)), 3.6f), 0.1f);
  // Back to 20: walk mode, walking at the sine of the pitch times the motor's factor.
  LookDown(20);
  EXPECT_EQ(log.Count("WalkMode"), 1);
  w.Seconds(0.9f);
  EXPECT_NEAR(Speed(), 5.0f * std::sin(glm::radians(20.0f)), 0.1f);
  // Something in focus stops the walk until the focus is lost.
  vm->AllowMovement(false);
  vm->SetMove(false);
  w.Frames(2);
  EXPECT_NEAR(Speed(0.3f), 0.0f, 0.01f);
  EXPECT_FALSE(vm->moveForward_);
  vm->AllowMovement(true);
  w.Frames(1);
  EXPECT_TRUE(vm->moveForward_) << "gaze starts it again";
  EXPECT_EQ(motor->_actMaxSpeed, 0.0f) << "the stop closed the cap";
}

TEST_F(VrControlsTest, HeadsetTouchpadWalksAndItsEdgesTurnBehindABlink) {
  Start(R"(, "OculusVR": true)");
  auto* om = root->GetComponent<OculusMovement>();
  ASSERT_TRUE(om->enabled());
  auto* eyelids = w.Get<FakeScreenFade>("/Player/Eyelids");
  // W holds the pad down at its top: full forward input. Pressing it anywhere off the edges
  // is also a click in the middle zone, which toggles running.
  in().InjectKey(KeyCode::W, true);
  w.Frames(5);
  EXPECT_EQ(om->moveDirection, Vec3(0, 1, 0));
  EXPECT_TRUE(om->isRunning_);
  EXPECT_NEAR(Speed(), 3.6f, 0.15f);
  in().InjectKey(KeyCode::W, false);
  w.Frames(2);
  EXPECT_EQ(om->moveDirection, Vec3(0));
  // E clicks the right edge: 45 degrees behind a blink, input ignored during the turn.
  const size_t before = eyelids->calls.size();
  in().InjectKey(KeyCode::E, true);
  w.Frames(1);
  in().InjectKey(KeyCode::E, false);
  EXPECT_TRUE(om->wait);
  w.Seconds(0.4f);
  EXPECT_FALSE(om->wait);
  EXPECT_NEAR(HeadYaw(), 45.0f, 0.01f);
  ASSERT_GE(eyelids->calls.size(), before + 2);
  EXPECT_EQ(eyelids->calls[before], "FadeOut 0.1");
  EXPECT_EQ(eyelids->calls[before + 1], "FadeIn 0.1");
  in().InjectKey(KeyCode::Q, true);
  w.Frames(1);
  in().InjectKey(KeyCode::Q, false);
  w.Seconds(0.4f);
  EXPECT_NEAR(HeadYaw(), 0.0f, 0.01f);
  // The middle toggles running.
  for (float cap : {2.9f, 3.6f}) {
    in().InjectKey(KeyCode::Space, true);
    w.Frames(1);
    in().InjectKey(KeyCode::Space, false);
    w.Frames(1);
    EXPECT_NEAR(motor->_actMaxSpeed, cap, 1e-4);
  }
}

TEST_F(VrControlsTest, ControllerHintFollowsTheConnection) {
  Start(R"(, "OculusVR": true)");
  GameObject* hint = w.Find("/Player/Interface/VRMenu/ControllerHint");
  auto* check = w.Get<OculusGamepadCheck>("/Player/Interface/VRMenu");
  ASSERT_TRUE(hint && check);
  EXPECT_FALSE(hint->activeSelf()) << "the simulated controller is connected";
  w->System<VrRuntime>().controller().connected = false;
  w.Frames(1);
  EXPECT_TRUE(hint->activeSelf());
  EXPECT_TRUE(check->ShowText_);
}

TEST_F(VrControlsTest, ShoulderFollowsTheViewFastUnlockedAndSlowLocked) {
  Start(R"(, "useVR": true)");
  auto* shoulder = w.Get<Shoulder>("/Player/Body/Shoulder");
  GameObject* arm = w.Find("/Player/Body/Shoulder");
  auto gap = [&] {
    float d =
        std::fmod(camera->transform().eulerAngles().y - arm->transform().eulerAngles().y + 540.0f,
                  360.0f) -
        180.0f;
    return std::fabs(d);
  };
  shoulder->UnlockArm();
  in().InjectAxis("Mouse X", 45.0f);  // head 90 degrees right
  w.Frames(4);
  EXPECT_LT(gap(), 1.0f);
  shoulder->LockArm();
  const float pitch = arm->transform().eulerAngles().x;
  in().InjectAxis("Mouse X", -45.0f);
  LookDown(30);
  w.Frames(3);
  EXPECT_GT(gap(), 20.0f) << "locked follows slowly";
  EXPECT_NEAR(arm->transform().eulerAngles().x, pitch, 1.0f) << "and keeps its pitch";
  EXPECT_NEAR(glm::length(arm->transform().position() - camera->transform().position()), 0, 1e-4);
}

}  // namespace
}  // namespace hush::test
