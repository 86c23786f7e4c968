// Walking and looking in the developer and standard (touchscreen) modes through the real motor,
// physics and input system: keys, the mouse, a virtual gamepad and the touch controls' layout.

#include <gtest/gtest.h>

#include <tuple>

#include "GameWorld.h"
#include "platform/input/InputSystem.h"
#include "platform/save/SaveSerializer.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/TouchPad.h"
#include "platform/ui/UiImage.h"
#include "player/ControlPreferences.h"
#include "player/ControllerMovement.h"
#include "player/RBCharacterController.h"
#include "player/TouchControls.h"
#include "player/TouchMovement.h"

namespace hush::test {
namespace {

// A fragment that opens with a comma because it continues a list of objects. The scene ends up
// with /Player/TouchMenu, whose fake component counts the pause menu requests that the tests below
// look up.
const char* kTouchMenu = R"(, {"name": "TouchMenu", "components": [{"type": "FakeTouchMenu"}]})";

// Loads a small level with the real player and measures what injected input does to it over whole
// frames. Start comes before the helpers that read the player, since the object pointers are null
// until it has run. Files a test wants the game to find belong in the world's data directory
// before Start, as the inverted look test does.
class ControlsTest : public ::testing::Test {
 protected:
  // `settings` empty: developer mode (no settings object); else the settings' fields.
  void Start(bool withSettings, const std::string& settings = "") {
    std::vector<std::string> objs;
    // The flag alone picks the mode: Start(true) with an empty string still adds a settings object
    // and so gives the standard mode.
    if (withSettings) objs.push_back(SettingsJson(settings));
    objs.push_back(ManagementJson(0, false));
    objs.push_back(PlayerJson("", "", kTouchMenu));
    objs.push_back(FloorJson(200));
    ASSERT_TRUE(w.Load(SceneJson("Level_2", objs)));
    // The motor is not expected to be active straight after loading, so a second of game time
    // passes before the check below and before a test injects input.
    w.Seconds(1.0f);
    root = w.Find("/Player");
    body = w.Find("/Player/Body");
    camera = w.Find("/Player/Body/Head/Eyes/Camera");
    motor = root->GetComponent<RBCharacterController>();
    ASSERT_TRUE(motor->active);
  }
  InputSystem& in() { return w->System<InputSystem>(); }
  // Horizontal velocity over `seconds` with whatever input is held now.
  Vec3 Velocity(float seconds = 1.0f) {
    w.Seconds(0.2f);  // settle
    // The start point is taken after the settling time, so the change of speed when a key goes
    // down does not lower the average.
    const Vec3 a = root->transform().position();
    w.Seconds(seconds);
    Vec3 d = (root->transform().position() - a) / seconds;
    // Height is dropped so that small vertical corrections on the floor do not count in the tests
    // that take the length of the result.
    d.y = 0;
    return d;
  }
  // Holds the keys together for the whole measurement, then lets go and waits, so that leftover
  // speed does not leak into the next call. The player is not put back: the next walk starts where
  // this one ended, which is fine because only differences of position are used.
  Vec3 Walk(const std::vector<KeyCode>& keys) {
    for (KeyCode k : keys) in().InjectKey(k, true);
    const Vec3 v = Velocity();
    for (KeyCode k : keys) in().InjectKey(k, false);
    w.Seconds(0.3f);
    return v;
  }
  // Folds an angle from 0..360 into -180..180 so it can be compared around zero: looking up 8
  // degrees reads as 352 and becomes -8. Positive is looking down.
  float Pitch(GameObject* o) {
    const float x = o->transform().localEulerAngles().x;
    return x > 180 ? x - 360 : x;
  }
  // The same folding for the turn about the vertical axis; positive is to the right.
  float Yaw(GameObject* o) {
    const float y = o->transform().localEulerAngles().y;
    return y > 180 ? y - 360 : y;
  }
  GameWorld w;
  // Pointers into the loaded scene, filled by Start and valid only while its objects exist.
  GameObject *root = nullptr, *body = nullptr, *camera = nullptr;
  RBCharacterController* motor = nullptr;
};

struct WalkRow {
  const char* name;
  std::vector<KeyCode> keys;
  Vec3 expect;  // units per second; the view faces +z
};

// One table for both modes: the developer and the standard test walk through the same rows, so the
// two movement components are held to the same speeds and the same key handling.
const std::vector<WalkRow>& KeyboardRows() {
  // Built on the first call and then shared, so the returned reference stays valid between tests.
  static const std::vector<WalkRow> rows = {
      {"W walks forward", {KeyCode::W}, Vec3(0, 0, 2.9f)},
      {"up arrow walks forward", {KeyCode::UpArrow}, Vec3(0, 0, 2.9f)},
      {"S walks back", {KeyCode::S}, Vec3(0, 0, -2.9f)},
      {"D steps right", {KeyCode::D}, Vec3(2.9f, 0, 0)},
      {"left arrow steps left", {KeyCode::LeftArrow}, Vec3(-2.9f, 0, 0)},
      {"Shift runs", {KeyCode::W, KeyCode::LeftShift}, Vec3(0, 0, 3.6f)},
      {"W and S cancel", {KeyCode::W, KeyCode::S}, Vec3(0)},
  };
  return rows;
}

TEST_F(ControlsTest, DeveloperModeWalksWithTheKeysAtTheMotorsSpeeds) {
  Start(false);
  // Of the two movement components on the player, the mode must leave exactly one enabled; with
  // both running, a key would be applied twice.
  EXPECT_TRUE(root->GetComponent<ControllerMovement>()->enabled());
  EXPECT_FALSE(root->GetComponent<TouchMovement>()->enabled());
  for (const WalkRow& r : KeyboardRows()) {
    SCOPED_TRACE(r.name);
    const Vec3 v = Walk(r.keys);
    EXPECT_NEAR(v.x, r.expect.x, 0.15f);
    EXPECT_NEAR(v.z, r.expect.z, 0.15f);
  }
}

TEST_F(ControlsTest, DeveloperModeMouseTurnsTheBodyAndPitchesTheCameraWithinLimits) {
  Start(false);
  in().InjectAxis("Mouse X", 5.0f);  // 10 degrees right
  w.Frames(1);
  EXPECT_NEAR(Yaw(body), 10.0f, 0.01f);
  EXPECT_NEAR(Pitch(camera), 0.0f, 0.01f);
  in().InjectAxis("Mouse Y", 4.0f);  // mouse forward looks up 8 degrees
  w.Frames(1);
  EXPECT_NEAR(Pitch(camera), -8.0f, 0.01f);
  // Each step asks for 20 degrees down. Starting from -8, the fifth would reach 92, so the limit
  // takes hold there and the other 25 steps must not move the camera past it.
  for (int i = 0; i < 30; ++i) {
    in().InjectAxis("Mouse Y", -10.0f);
    w.Frames(1);
  }
  EXPECT_NEAR(Pitch(camera), 85.0f, 0.01f) << "clamped looking down";
  // Walking follows the turned view: 90 degrees right, W goes along +x.
  in().InjectAxis("Mouse X", 40.0f);
  // The body already stands at 10 degrees, and 40 units at 2 degrees each add 80, which makes the
  // 90.
  w.Frames(1);
  const Vec3 v = Walk({KeyCode::W});
  // The camera still looks 85 degrees down here, so full speed along x also shows that pitch
  // neither slows nor tilts the walk.
  EXPECT_NEAR(v.x, 2.9f, 0.15f);
  EXPECT_NEAR(v.z, 0.0f, 0.15f);
}

struct InvertRow {
  const char* name;
  bool standard;  // the standard mode (settings, the captured mouse), else developer mode
};

// The test framework finds this by argument lookup, so it has to stay in the namespace of
// InvertRow. With it a failure prints the row's name instead of its raw bytes.
void PrintTo(const InvertRow& r, std::ostream* os) {
  *os << r.name;
}

class ControlsInvertTest : public ControlsTest, public ::testing::WithParamInterface<InvertRow> {};

TEST_P(ControlsInvertTest, ControlsRecordsSensitivityAndInvertYReachTheMouseLook) {
  {
    // A separate world writes the record through the game's own preferences, and its files are
    // then copied over. The player in the second world therefore meets a stored record from an
    // earlier run, not values set in memory.
    GameWorld first;
    SaveTypeControls c;
    c.MouseSensitivity_ = 2.0f;
    c.InvertY_ = true;
    ASSERT_TRUE(first->System<ControlPreferences>().Set(c));
    // The second world already has its data directory, so existing files must be overwritten;
    // without that option the copy throws on a file that is already there.
    std::filesystem::copy(first.dataDir(), w.dataDir(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
  }
  Start(GetParam().standard);
  // In the standard mode the mouse turns the view only after a click has captured it; the
  // developer mode needs no click.
  if (GetParam().standard) {
    in().InjectMouseButton(0, true);
    in().InjectMouseButton(0, false, 1);
    w.Frames(3);
    ASSERT_TRUE(in().cursorLocked());
  }
  in().InjectAxis("Mouse X", 5.0f);
  in().InjectAxis("Mouse Y", 2.0f);
  w.Frames(1);
  // 5 units at 2 degrees each, doubled by the sensitivity of 2, make 20. The vertical 2 units make
  // 8 in the same way, and the inversion turns the usual -8 into +8.
  EXPECT_NEAR(Yaw(body), 20.0f, 0.01f);
  EXPECT_NEAR(Pitch(camera), 8.0f, 0.01f) << "inverted: mouse forward looks down";
}

// The row names become part of the test names, so they must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Modes, ControlsInvertTest,
                         ::testing::Values(InvertRow{"Developer", false},
                                           InvertRow{"Standard", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlsTest, StandardModeOnADesktopWalksWithKeysAndLooksWithTheCapturedMouse) {
  Start(true);
  EXPECT_TRUE(root->GetComponent<TouchMovement>()->enabled());
  EXPECT_FALSE(root->GetComponent<ControllerMovement>()->enabled());
  auto* tc = w.Get<TouchControls>("/Player/Interface/TouchControls");
  ASSERT_TRUE(tc && tc->isActiveAndEnabled());
  EXPECT_FALSE(tc->shown()) << "no stick drawn before a touch";
  EXPECT_FALSE(w.Find("/Player/Interface/TouchControls/LeftStick")->activeSelf());
  for (const WalkRow& r : KeyboardRows()) {
    SCOPED_TRACE(r.name);
    const Vec3 v = Walk(r.keys);
    EXPECT_NEAR(v.x, r.expect.x, 0.15f);
    EXPECT_NEAR(v.z, r.expect.z, 0.15f);
  }
  // The mouse looks only once captured, and the capturing click does not act.
  in().InjectAxis("Mouse X", 5.0f);
  // The frame has to run before the check: it gives the movement the chance to read the axis and
  // ignore it.
  w.Frames(1);
  EXPECT_NEAR(Yaw(body), 0.0f, 0.01f);
  in().InjectMouseButton(0, true);
  in().InjectMouseButton(0, false, 1);
  w.Frames(3);
  EXPECT_TRUE(in().cursorLocked());
  in().InjectAxis("Mouse X", 5.0f);
  in().InjectAxis("Mouse Y", 2.0f);
  w.Frames(1);
  // 10 and not 20: the 5 units moved before the capture were dropped, not saved up for later.
  EXPECT_NEAR(Yaw(body), 10.0f, 0.01f);
  EXPECT_NEAR(Pitch(camera), -4.0f, 0.01f);
  EXPECT_EQ(w.Get<FakeInteractions>("/Player/Interactions")->Count("Action"), 0);
}

TEST_F(ControlsTest, StandardModeActsRunsAndPausesOnlyWhereTheLayoutAllows) {
  Start(true);
  auto* tc = w.Get<TouchControls>("/Player/Interface/TouchControls");
  auto* interactions = w.Get<FakeInteractions>("/Player/Interactions");
  auto* menu = w.Get<FakeTouchMenu>("/Player/TouchMenu");
  // The test picks the layout itself, so the result does not depend on what the player happens to
  // be looking at.
  tc->Mode_Standard();
  in().InjectKey(KeyCode::E, true);
  w.Frames(2);
  in().InjectKey(KeyCode::E, false);
  w.Frames(2);
  EXPECT_EQ(interactions->Count("Action"), 0) << "nothing to act on: no action button";
  tc->Mode_Interact();
  in().InjectKey(KeyCode::E, true);
  // The key stays down for three frames, so an action fired per frame held would be counted three
  // times.
  w.Frames(3);
  in().InjectKey(KeyCode::E, false);
  w.Frames(2);
  EXPECT_EQ(interactions->Count("Action"), 1) << "one press, one action";
  // Watching: no stick, no run; the action puts the object away.
  tc->Mode_Watching();
  // The keys go through the touch layout: with the stick and the run button hidden, W and Shift
  // must have no effect either.
  EXPECT_NEAR(Walk({KeyCode::W}).z, 0.0f, 0.05f);
  EXPECT_NEAR(Walk({KeyCode::W, KeyCode::LeftShift}).z, 0.0f, 0.05f);
  tc->Mode_Standard();
  // The right Shift here and the left one in the keyboard table cover both keys that run.
  EXPECT_NEAR(Walk({KeyCode::W, KeyCode::RightShift}).z, 3.6f, 0.15f);
  EXPECT_NEAR(Walk({KeyCode::W}).z, 2.9f, 0.15f) << "releasing Shift walks again";
  in().InjectKey(KeyCode::P, true);
  w.Frames(1);
  in().InjectKey(KeyCode::P, false);
  w.Frames(1);
  EXPECT_EQ(menu->Count("LoadPauseMenu"), 1);
}

TEST_F(ControlsTest, StandardModeAnswersAVirtualGamepad) {
  Start(true);
  std::string error;
  // A machine that cannot create a virtual device skips the test with the reason given, since that
  // says nothing about the controls.
  if (!in().AttachVirtualGamepad(error)) GTEST_SKIP() << error;
  w.Frames(2);
  ASSERT_EQ(in().GetJoystickNames().size(), 1u);
  auto* tc = w.Get<TouchControls>("/Player/Interface/TouchControls");
  // Left stick forward (SDL's y grows downwards) walks at the motor's speed.
  in().SetVirtualGamepadAxis(1, -1.0f);
  EXPECT_NEAR(Velocity().z, 2.9f, 0.15f);
  // The stick is still held forward, so the button only changes the speed from 2.9 to 3.6.
  in().SetVirtualGamepadButton(1, true);  // east runs
  EXPECT_NEAR(Velocity().z, 3.6f, 0.15f);
  in().SetVirtualGamepadButton(1, false);
  in().SetVirtualGamepadAxis(1, 0.0f);
  w.Seconds(0.3f);
  EXPECT_NEAR(Velocity().z, 0.0f, 0.05f);
  // Right stick turns at 120 degrees a second.
  in().SetVirtualGamepadAxis(2, 1.0f);
  w.Seconds(0.5f);
  in().SetVirtualGamepadAxis(2, 0.0f);
  w.Frames(2);
  // Half a second at 120 degrees gives 60. The margin of 4 degrees is a thirtieth of a second of
  // turning, which allows for the frames where the stick starts and stops.
  EXPECT_NEAR(Yaw(body), 60.0f, 4.0f);
  // South acts while the action button is up; start pauses.
  tc->Mode_Interact();
  in().SetVirtualGamepadButton(0, true);
  w.Frames(2);
  in().SetVirtualGamepadButton(0, false);
  // South is released and start pressed before the same frame runs; both counts below must still
  // be exactly one.
  in().SetVirtualGamepadButton(6, true);
  w.Frames(2);
  in().SetVirtualGamepadButton(6, false);
  w.Frames(2);
  EXPECT_EQ(w.Get<FakeInteractions>("/Player/Interactions")->Count("Action"), 1);
  EXPECT_EQ(w.Get<FakeTouchMenu>("/Player/TouchMenu")->Count("LoadPauseMenu"), 1);
  in().DetachVirtualGamepad();
  w.Frames(2);
  EXPECT_TRUE(in().GetJoystickNames().empty());
}

TEST_F(ControlsTest, TouchLayoutsIconsAndLookSensitivity) {
  Start(true);
  GameObject* tcObject = w.Find("/Player/Interface/TouchControls");
  auto* tc = tcObject->GetComponent<TouchControls>();
  // A touch anywhere shows the pictures.
  in().InjectTouch(0, TouchPhase::Began, Vec2(5, 5));
  w.Frames(1);
  // The touch ends in a later frame than it began, so both phases are processed. The pictures must
  // stay up after the finger has gone.
  in().InjectTouch(0, TouchPhase::Ended, Vec2(5, 5));
  w.Frames(1);
  EXPECT_TRUE(tc->shown());
  // Each row calls one layout through a member pointer and lists which of the three pictures it
  // leaves active. The rows run on one object in turn, so a layout must also undo what the one
  // before it set.
  struct Row {
    void (TouchControls::*mode)();
    bool stick, run, action;
  } rows[] = {{&TouchControls::Mode_Standard, true, true, false},
              {&TouchControls::Mode_Interact, true, true, true},
              {&TouchControls::Mode_Watching, false, false, true}};
  for (const Row& r : rows) {
    (tc->*r.mode)();
    EXPECT_EQ(tcObject->Find("LeftStick")->activeSelf(), r.stick);
    EXPECT_EQ(tcObject->Find("Fire2")->activeSelf(), r.run);
    EXPECT_EQ(tcObject->Find("Fire1")->activeSelf(), r.action);
  }
  auto* img = tcObject->Find("Fire1")->GetComponent<UiImage>();
  auto* btn = tcObject->Find("Fire1")->GetComponent<TouchButton>();
  for (auto [num, icon] : std::vector<std::pair<int, std::string>>{{2, tc->GrabIcon_},
                                                                   {3, tc->CrouchIcon_},
                                                                   {4, tc->StandIcon_},
                                                                   {0, tc->HandIcon_},
                                                                   {7, tc->HandIcon_}}) {
    tc->SetFire1Icon(num);
    // The number 7 has no picture of its own in the table and is expected to show the hand, as 0
    // does.
    EXPECT_EQ(img->sprite, icon) << num;
    // The button keeps its own sprites for the two states, so they must change along with the
    // image; otherwise a press or release could bring back an older icon.
    EXPECT_EQ(btn->normalSprite, icon);
    EXPECT_EQ(btn->pressedSprite, icon);
  }
  auto* pad = tcObject->Find("LookTouchPad")->GetComponent<TouchPad>();
  const float x = pad->xTouchSensitivity, y = pad->yTouchSensitivity;
  tc->SetTouchPadSpeed(2);
  EXPECT_FLOAT_EQ(pad->xTouchSensitivity, 2 * x);
  EXPECT_FLOAT_EQ(pad->yTouchSensitivity, 2 * y);
  // Going from 2 back to 1 must restore the starting values. The factor applies to the original
  // sensitivity; if it multiplied the current one, the pad would stay at twice its speed.
  tc->SetTouchPadSpeed(1);
  EXPECT_FLOAT_EQ(pad->xTouchSensitivity, x);
  EXPECT_FLOAT_EQ(pad->yTouchSensitivity, y);
}

TEST_F(ControlsTest, AStickThatStopsReportingStopsThePlayerInTheNextFrame) {
  Start(true);
  auto* tm = root->GetComponent<TouchMovement>();
  // A held stick reports its position once per frame, which this loop imitates with a full push
  // forward.
  for (int i = 0; i < 20; ++i) {
    tm->GrabSpeed(Vec3(0, 1, 0));
    w.Frames(1);
  }
  EXPECT_GT(glm::length(motor->wantedVelocity()), 2.8f);
  // The stop takes two steps: the first frame without a report clears the input, and the next one
  // turns that into a wanted velocity of zero. Both are compared exactly, so a slow fade would
  // fail.
  w.Frames(1);
  EXPECT_EQ(motor->MoveInput_, Vec3(0));
  w.Frames(1);
  EXPECT_EQ(motor->wantedVelocity(), Vec3(0));
}

TEST_F(ControlsTest, ButtonBindingsWithUpAndDownHeldDoNotMove) {
  Start(false);
  auto* cm = root->GetComponent<ControllerMovement>();
  cm->useAxis = false;
  // Letters outside the usual movement keys, so that a walk can only come from the bindings and
  // the later press of W can only come from the axes.
  cm->btnUp = KeyCode::I;
  cm->btnDown = KeyCode::K;
  cm->btnLeft = KeyCode::J;
  cm->btnRight = KeyCode::L;
  EXPECT_NEAR(Walk({KeyCode::I}).z, 2.9f, 0.15f);
  EXPECT_NEAR(Walk({KeyCode::J}).x, -2.9f, 0.15f);
  const Vec3 both = Walk({KeyCode::I, KeyCode::K});
  EXPECT_NEAR(glm::length(both), 0.0f, 0.05f);
  EXPECT_NEAR(Walk({KeyCode::W}).z, 0.0f, 0.05f) << "the axes are not read with buttons bound";
}

// Both ends of the mouse sensitivity, from both sides, as the stored record is read.
TEST(ControlsRecord, TheMouseSensitivityKeepsBothEndsAndRefusesBeyondThem) {
  // A value outside the range is replaced by the default of 1.0, not moved to the nearest end:
  // 0.049 loads as 1.0, not as 0.05.
  const struct {
    const char* name;
    float stored, loaded;
  } rows[] = {{"the lowest", 0.05f, 0.05f},
              {"just below the lowest", 0.049f, 1.0f},
              {"the highest", 10.0f, 10.0f},
              {"just above the highest", 10.01f, 1.0f}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    GameWorld w;
    SaveTypeControls c;
    c.MouseSensitivity_ = row.stored;
    // Stored through the serializer instead of the preferences' own setter, so the range check
    // being tested is the one made on loading.
    ASSERT_TRUE(w->System<SaveSerializer>().Store(ControlPreferences::kRecord, c));
    w->System<ControlPreferences>().Reload();
    EXPECT_EQ(w->System<ControlPreferences>().Get().MouseSensitivity_, row.loaded);
  }
}

TEST(ControlsRecord, RoundTripsAndADamagedRecordGivesTheDefaultsWithOneLine) {
  GameWorld w;
  SaveTypeControls c;
  c.Forward_ = static_cast<int32_t>(KeyCode::Z);
  c.MouseSensitivity_ = 0.5f;
  c.InvertY_ = true;
  ASSERT_TRUE(w->System<ControlPreferences>().Set(c));
  // Reads the record back from the store, so the comparison below does not just see the values
  // kept in memory by Set.
  w->System<ControlPreferences>().Reload();
  EXPECT_EQ(w->System<ControlPreferences>().Get(), c);

  // Values no control can use fall back one by one.
  c.Back_ = 9999;
  c.MouseSensitivity_ = -1;
  ASSERT_TRUE(w->System<SaveSerializer>().Store(ControlPreferences::kRecord, c));
  // The capture starts after the record is stored, so it holds only what the reload logs.
  LogCapture log;
  w->System<ControlPreferences>().Reload();
  const SaveTypeControls& got = w->System<ControlPreferences>().Get();
  EXPECT_EQ(got.Forward_, static_cast<int32_t>(KeyCode::Z));
  EXPECT_EQ(got.Back_, SaveTypeControls{}.Back_);
  EXPECT_EQ(got.MouseSensitivity_, 1.0f);
  // Two bad fields, the key 9999 and the sensitivity -1, share one line with a count, while the
  // good Forward_ value beside them is kept.
  EXPECT_EQ(log.Count("Controls record: 2 value(s) out of range; using their defaults"), 1);

  // A damaged file reads as absent: every default, one error line from the store.
  for (const auto& f : std::filesystem::directory_iterator(w.dataDir())) {
    if (f.path().filename().string().find("Controls") == std::string::npos) continue;
    // Flipped, not overwritten: the sealed bytes are random, and a fixed value is sometimes
    // already there.
    std::fstream io(f.path(), std::ios::in | std::ios::out | std::ios::binary);
    // Reading moves the file position on by one, so it is set back to the third byte from the end
    // before writing. The stream closes at the end of the loop body, which puts the change on disk
    // before the reload.
    io.seekg(-3, std::ios::end);
    const char b = static_cast<char>(io.get());
    io.seekp(-3, std::ios::end);
    io.put(static_cast<char>(b ^ 0x5a));
  }
  LogCapture damaged;
  w->System<ControlPreferences>().Reload();
  EXPECT_EQ(w->System<ControlPreferences>().Get(), SaveTypeControls{});
  int errors = 0;
  // The comparison adds 1 for an error line and 0 for others.
  for (const LogLine& l : damaged.lines()) errors += l.level == LogLevel::Error;
  EXPECT_EQ(errors, 1);
  // The total is checked as well as the errors, so a damaged record may not also produce the out
  // of range line or a warning.
  EXPECT_EQ(damaged.lines().size(), 1u);
}

// The record as the first release wrote it: the fields before the volumes and view options.
struct FirstReleaseControls : SaveTypeControls {
  // Hides the list of the base class with an empty one. It is a static function, so this works
  // only for code that is given this type itself; a reference to the base would list the newer
  // fields again.
  static constexpr auto OptionalFields() { return std::tuple(); }
};

TEST(ControlsRecord, AnOlderRecordKeepsItsValuesAndGivesTheNewOptionsTheirDefaults) {
  GameWorld w;
  FirstReleaseControls old;
  old.Forward_ = static_cast<int32_t>(KeyCode::Z);
  old.Subtitles_ = false;
  // It must differ from the default of 100, or the check below could not tell a value that was
  // left out from one that was stored.
  old.MasterVolume_ = 5;  // not written by the older layout
  ASSERT_TRUE(w->System<SaveSerializer>().Store(ControlPreferences::kRecord, old));
  w->System<ControlPreferences>().Reload();
  const SaveTypeControls& got = w->System<ControlPreferences>().Get();
  EXPECT_EQ(got.Forward_, static_cast<int32_t>(KeyCode::Z));
  EXPECT_FALSE(got.Subtitles_);
  EXPECT_EQ(got.MasterVolume_, 100);
  EXPECT_EQ(got.FieldOfView_, 60);
  EXPECT_TRUE(got.CameraMotion_);
  EXPECT_FALSE(got.ReduceFlashing_);
}

// The new numbers out of their bounds, one at a time, as a hand-edited record holds them.
TEST(ControlsRecord, VolumesFieldOfViewAndPadButtonsKeepTheirRangeAndRefuseBeyondIt) {
  // Again a bad value gives the field's default and not the nearest bound: a field of view of 120
  // loads as 60, not 100. The member pointer lets one loop cover different fields, and the rows at
  // 0 and 100 show that the ends themselves are accepted.
  const struct {
    const char* name;
    int32_t SaveTypeControls::*field;
    int32_t stored, loaded;
  } rows[] = {{"master at 0", &SaveTypeControls::MasterVolume_, 0, 0},
              {"master below 0", &SaveTypeControls::MasterVolume_, -1, 100},
              {"music above 100", &SaveTypeControls::MusicVolume_, 101, 100},
              {"voice at 100", &SaveTypeControls::VoiceVolume_, 100, 100},
              {"field of view at 100", &SaveTypeControls::FieldOfView_, 100, 100},
              {"field of view below 60", &SaveTypeControls::FieldOfView_, 59, 60},
              {"field of view above 100", &SaveTypeControls::FieldOfView_, 120, 60},
              {"pad act on the north button", &SaveTypeControls::PadAct_,
               static_cast<int32_t>(KeyCode::JoystickButton3),
               static_cast<int32_t>(KeyCode::JoystickButton3)},
              {"pad run on a keyboard key", &SaveTypeControls::PadRun_,
               static_cast<int32_t>(KeyCode::W), static_cast<int32_t>(KeyCode::JoystickButton1)},
              {"pad pause past the last button", &SaveTypeControls::PadPause_,
               static_cast<int32_t>(KeyCode::JoystickButton0) + 15,
               static_cast<int32_t>(KeyCode::JoystickButton6)}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh world and record per row, so the one field under test is the only value that differs
    // from the defaults.
    GameWorld w;
    SaveTypeControls c;
    c.*row.field = row.stored;
    ASSERT_TRUE(w->System<SaveSerializer>().Store(ControlPreferences::kRecord, c));
    w->System<ControlPreferences>().Reload();
    EXPECT_EQ(w->System<ControlPreferences>().Get().*row.field, row.loaded);
  }
}

}  // namespace
}  // namespace hush::test
