// The in-game menu in a level: pause, settings, death and retry, the stage flow's calls.

#include <gtest/gtest.h>

#include "MenuWorld.h"
#include "core/Settings.h"
#include "menus/TouchMenu.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/DisplaySettings.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "player/Player.h"

namespace hush::test {
namespace {

// Drives the in-level menu from outside: the tests load a small level, act on it through keys,
// pad, buttons or direct calls, step frames, and then read which panels are active, the clock's
// time scale and the shared Settings. M is the menu's path in the scene; its panels sit under
// Canvas, and an inactive Canvas means the menu is closed. OpenLevel has to run first, because it
// loads the scene that the lookups depend on. A frame is 0.02 s of real time, which turns the
// frame counts below into seconds.
const std::string M = "/Player/TouchMenu";
// The leading comma is needed because PlayerJson splices this text in after the player's other
// children. The extra settings passed to OpenLevel begin with a comma for the same reason.
const char* kTouchMenu = R"(, {"name": "TouchMenu", "template": "touch_menu"})";

// A level with the player and its touch menu, a settings object in the standard mode and a
// marker that a one-second timer switches off.
void OpenLevel(GameWorld& w, const std::string& settings = "") {
  // The template must be in place before the load, since the player's child refers to it by name.
  AddTouchMenuTemplate(w);
  // ASSERT_TRUE returns from the function it stands in, so this helper has to return void.
  ASSERT_TRUE(w.Load(
      SceneJson("TestLevel",
                {SettingsJson(settings), ManagementJson(0, false), PlayerJson("", "", kTouchMenu),
                 R"({"name": "Marker"}, {"name": "Timer", "components": [{"type": "TimedEvent",
                      "delay": 1.0, "onTime": [{"target": {"ref": "/Marker"},
                      "call": "GameObject.SetActive", "args": [false]}]}]})"})));
  w.Frames(2);
}

// A full key stroke, one frame down and one frame up. Without the release a second call would not
// be a new press, and the tests that open and then close the menu rely on that.
void Escape(GameWorld& w) {
  InputSystem& in = w->System<InputSystem>();
  in.InjectKey(KeyCode::Escape, true);
  w.Frames(1);
  in.InjectKey(KeyCode::Escape, false);
  w.Frames(1);
}

TEST(TouchMenu, PauseHoldsTheClockAndContinueReleasesIt) {
  GameWorld w;
  OpenLevel(w);
  // Switched on by hand, so that both the hiding on pause and the return on Continue are visible
  // changes.
  GameObject* controls = w.Find("/Player/Interface/TouchControls");
  controls->SetActive(true);
  Escape(w);
  EXPECT_TRUE(Active(w, M + "/Canvas/PauseMenu"));
  EXPECT_FLOAT_EQ(w->clock().timeScale(), 1e-5f);
  EXPECT_FALSE(controls->activeSelf()) << "touch controls hide while the menu is open";
  EXPECT_FALSE(w->quitRequested()) << "Escape pauses, it does not quit";
  // At a time scale of 1e-5 these two seconds add only 0.00002 s to the timer's one-second delay,
  // so the marker has to stay on.
  w.Frames(100);  // two seconds of real time
  EXPECT_TRUE(Active(w, "/Marker")) << "a one-second wait does not end while paused";
  Press(w, M + "/Canvas/PauseMenu/Buttons/Continue");
  EXPECT_FLOAT_EQ(w->clock().timeScale(), 1.0f);
  EXPECT_FALSE(Active(w, M + "/Canvas"));
  EXPECT_TRUE(controls->activeSelf());
  // 60 frames are 1.2 s at normal speed, enough to finish whatever was left of the one-second
  // delay.
  w.Frames(60);
  EXPECT_FALSE(Active(w, "/Marker"));
  // Escape again opens it, and Escape on the pause panel continues.
  Escape(w);
  EXPECT_TRUE(Active(w, M + "/Canvas/PauseMenu"));
  Escape(w);
  EXPECT_FALSE(Active(w, M + "/Canvas"));
  EXPECT_FLOAT_EQ(w->clock().timeScale(), 1.0f);
}

TEST(TouchMenu, ThePadsEastButtonRunsInPlayAndGoesBackInTheMenu) {
  GameWorld w;
  OpenLevel(w);
  InputSystem& in = w->System<InputSystem>();
  std::string error;
  // A machine that cannot provide a virtual pad skips the test with the reason instead of failing
  // it.
  if (!in.AttachVirtualGamepad(error)) GTEST_SKIP() << error;
  w.Frames(2);
  // Press and release each get two frames, so the button is up again before the next state is
  // checked.
  auto east = [&] {
    in.SetVirtualGamepadButton(1, true);
    w.Frames(2);
    in.SetVirtualGamepadButton(1, false);
    w.Frames(2);
  };
  east();
  EXPECT_FALSE(Active(w, M + "/Canvas")) << "running must not pause the game";
  // The menu is opened with the keyboard, so the pad's east button is tested only for what it does
  // once the pause panel is up.
  Escape(w);
  ASSERT_TRUE(Active(w, M + "/Canvas/PauseMenu"));
  east();
  EXPECT_FALSE(Active(w, M + "/Canvas")) << "on the pause panel east continues";
  in.DetachVirtualGamepad();
}

TEST(TouchMenu, EscapeLeavesTheVrModesToTheirOwnMenu) {
  GameWorld w;
  OpenLevel(w, R"(, "useVR": true)");
  Escape(w);
  EXPECT_FALSE(Active(w, M + "/Canvas"));
  EXPECT_FALSE(Active(w, M + "/HUD")) << "no pause button in VR";
}

// The same button has two outcomes. With a save in slot 2 it loads Level_2 and leaves
// loadNextStage set; with the slot empty it loads Level_1 with the flag clear.
TEST(TouchMenu, RetryContinuesTheSlotOrStartsANewGame) {
  for (bool saved : {true, false}) {
    SCOPED_TRACE(saved ? "saved slot" : "empty slot");
    GameWorld w;
    if (saved) WriteSlot(w, 2, "Level_2", 3);
    OpenLevel(w, R"(, "_SavegameSlot": 2)");
    auto* menu = w.Get<TouchMenu>(M);
    // Opens the death panel directly, without killing the player, so the test does not depend on
    // the dying sequence.
    menu->LoadDeathMenu();
    w.Frames(1);
    EXPECT_TRUE(Active(w, M + "/Canvas/DeathMenu"));
    EXPECT_FLOAT_EQ(w->clock().timeScale(), 1e-5f);
    Escape(w);
    EXPECT_TRUE(Active(w, M + "/Canvas/DeathMenu")) << "death is left through its buttons";
    Press(w, M + "/Canvas/DeathMenu/Buttons/Retry");
    w.Frames(2);
    EXPECT_FLOAT_EQ(w->clock().timeScale(), 1.0f);
    EXPECT_EQ(w->scenes().activeSceneName(), saved ? "Level_2" : "Level_1");
    EXPECT_EQ(Settings::Instance(w.engine())->loadNextStage, saved);
  }
}

TEST(TouchMenu, DyingInTheStandardModeOpensTheDeathPanel) {
  GameWorld w;
  OpenLevel(w);
  w.Get<Player>("/Player")->GetHit(5);
  // The panel does not have to open at once: the test gives it 3.2 s after the hit. The scene must
  // still be TestLevel then, so death neither reloads the level nor leaves it.
  w.Seconds(3.2f);
  EXPECT_EQ(w->scenes().activeSceneName(), "TestLevel");
  EXPECT_TRUE(Active(w, M + "/Canvas/DeathMenu"));
  EXPECT_FLOAT_EQ(w->clock().timeScale(), 1e-5f);
}

TEST(TouchMenu, SettingsReturnToTheirPanelAndRoundTheSensitivity) {
  GameWorld w;
  OpenLevel(w);
  auto* menu = w.Get<TouchMenu>(M);
  menu->LoadDeathMenu();
  w.Frames(1);
  Press(w, M + "/Canvas/DeathMenu/Buttons/Settings");
  const std::string s = M + "/Canvas/SettingsMenu/Buttons/";
  EXPECT_TRUE(Active(w, M + "/Canvas/SettingsMenu"));
  EXPECT_FALSE(Active(w, M + "/Canvas/DeathMenu"));
  Press(w, s + "DifficultyPanel/Right");
  EXPECT_EQ(w.Get<Text>(s + "Details/DetailsHeadline")->text, "HARD");
  // Written straight into Settings: the stepper works from the stored value, so the test need not
  // press its way up to 4.
  Settings::Instance(w.engine())->difficulty = 4;
  Press(w, s + "DifficultyPanel/Right");
  EXPECT_EQ(Settings::Instance(w.engine())->difficulty, 4) << "the stepper stops at its top";
  EXPECT_EQ(w.Get<Text>(s + "Details/DetailsHeadline")->text, "HORROR");
  // Set back to 2 so that the next press gives 3, the value checked after the panel has closed.
  Settings::Instance(w.engine())->difficulty = 2;
  Press(w, s + "DifficultyPanel/Right");
  // The slider is rounded to two decimals, with ties going to the even digit: 0.125 is 12.5
  // hundredths and becomes 0.12, while 0.375 is 37.5 and becomes 0.38. Both are exact in binary,
  // so they are true ties. The text drops trailing zeros, hence "1".
  struct Row {
    float slider;
    float sensitivity;
    const char* text;
  } rows[] = {{0.125f, 0.12f, "0.12"}, {0.375f, 0.38f, "0.38"}, {1.0f, 1.0f, "1"}};
  Slider* slider = w.Get<Slider>(s + "Sensitivity/Slider");
  // Puts the lowest test value, 0.125, inside the slider's range.
  slider->minValue = 0;
  for (const Row& r : rows) {
    slider->SetValue(r.slider);
    EXPECT_FLOAT_EQ(menu->Sensitivity_, r.sensitivity);
    EXPECT_EQ(w.Get<Text>(s + "Details/DetailsField1")->text, r.text);
  }
  Press(w, s + "Close");
  EXPECT_TRUE(Active(w, M + "/Canvas/LoadingMenu"));
  w.Frames(60);
  EXPECT_FALSE(Active(w, M + "/Canvas/LoadingMenu"));
  EXPECT_TRUE(Active(w, M + "/Canvas/DeathMenu")) << "back to death, not to pause";
  EXPECT_EQ(Settings::Instance(w.engine())->difficulty, 3);
}

// Closing the settings panel shows the loading panel for five frames and then 0.7 s of real
// time, at the menu's time scale, before the pause panel comes back.
TEST(TouchMenu, ClosingTheSettingsShowsTheLoadingPanelForSevenTenthsOfASecond) {
  GameWorld w;
  OpenLevel(w);
  Escape(w);
  Press(w, M + "/Canvas/PauseMenu/Buttons/Settings");
  Press(w, M + "/Canvas/SettingsMenu/Buttons/Close");
  // Starts at one so that the count covers every frame the panel was shown.
  int frames = 1;  // Press stepped the frame the panel came on in
  // The cap of 200 frames ends the loop if the panel never closes. A wait on scaled time would run
  // into it, since 0.7 s at 1e-5 takes 70000 s.
  while (frames < 200 && Active(w, M + "/Canvas/LoadingMenu")) {
    w.Frames(1);
    ++frames;
  }
  // Five frames drawn before the work, then 0.7 s of frames of 0.02 s.
  EXPECT_GE(frames, 5 + 35);
  // 0.7 s is 35 frames of 0.02 s; the one spare frame allows for rounding when the frame times are
  // summed.
  EXPECT_LE(frames, 5 + 36);
  EXPECT_TRUE(Active(w, M + "/Canvas/PauseMenu"));
}

// DONE or Escape on the controls and brightness panels goes back to the settings panel, whose
// closing applies what was chosen there.
TEST(TouchMenu, TheControlsAndBrightnessPanelsGoBackToTheSettingsPanel) {
  const std::string c = M + "/Canvas/";
  const struct {
    const char* name;
    const char* open;
    const char* done;  // null: Escape
  } rows[] = {
      {"controls, DONE", "Controls", "ControlsMenu/Buttons/Done"},
      {"controls, Escape", "Controls", nullptr},
      {"brightness, DONE", "Brightness", "BrightnessMenu/Buttons/Done"},
      {"brightness, Escape", "Brightness", nullptr},
      {"sound and view, DONE", "SoundView", "SoundViewMenu/Buttons/Done"},
      {"sound and view, Escape", "SoundView", nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    GameWorld w;
    OpenLevel(w);
    Escape(w);
    Press(w, c + "PauseMenu/Buttons/Settings");
    // Chosen before the side panel opens, so the quality check at the end also shows that a
    // pending choice survives the trip there and back.
    Press(w, c + "SettingsMenu/Buttons/GraphicsPanel/Right");
    Press(w, c + "SettingsMenu/Buttons/" + row.open);
    EXPECT_FALSE(Active(w, c + "SettingsMenu"));
    if (row.done)
      Press(w, c + row.done);
    else
      Escape(w);
    EXPECT_TRUE(Active(w, c + "SettingsMenu"));
    EXPECT_FALSE(Active(w, c + "PauseMenu"));
    EXPECT_FALSE(Active(w, c + "ControlsMenu"));
    EXPECT_FALSE(Active(w, c + "BrightnessMenu"));
    EXPECT_FALSE(Active(w, c + "SoundViewMenu"));
    Press(w, c + "SettingsMenu/Buttons/Close");
    w.Frames(60);
    EXPECT_TRUE(Active(w, c + "PauseMenu"));
    EXPECT_EQ(w->System<DisplaySettings>().qualityLevel(), 2) << "the graphics were applied";
  }
}

// In play, from the pause panel: the volumes and the field of view change as they are pressed.
TEST(TouchMenu, TheSoundAndViewOptionsTakeEffectWhilePlaying) {
  const std::string c = M + "/Canvas/";
  GameWorld w;
  OpenLevel(w);
  Escape(w);
  Press(w, c + "PauseMenu/Buttons/Settings");
  Press(w, c + "SettingsMenu/Buttons/SoundView");
  const std::string rows = c + "SoundViewMenu/Buttons/";
  Press(w, rows + "Master/Left");
  Press(w, rows + "Effects/Left");
  Press(w, rows + "Effects/Left");
  Press(w, rows + "FieldOfView/Right");
  EXPECT_EQ(TextAt(w, rows + "Effects/Value"), "80%");
  const AudioSystem& audio = w->System<AudioSystem>();
  EXPECT_NEAR(audio.masterVolume(), 0.9f, 1e-5f);
  // The group volume is reported without the master: two steps of 0.1 down from 1 give 0.8, not
  // 0.8 times 0.9. Music stays at 1, so the groups do not affect each other.
  EXPECT_NEAR(audio.groupVolume(SoundGroup::Effects), 0.8f, 1e-5f);
  EXPECT_NEAR(audio.groupVolume(SoundGroup::Music), 1.0f, 1e-5f);
  // The camera is read one frame after the press, which leaves time for the new angle to reach it.
  w.Frames(1);
  Camera* cam = w->System<RenderSystem>().mainCamera();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->fieldOfView, 65.0f);
}

TEST(TouchMenu, TheSettingsPanelNamesEachValueBesideItsPoints) {
  GameWorld w;
  OpenLevel(w);
  Escape(w);
  Press(w, M + "/Canvas/PauseMenu/Buttons/Settings");
  const std::string s = M + "/Canvas/SettingsMenu/Buttons/";
  EXPECT_EQ(TextAt(w, s + "GraphicsPanel/Value"), "LOW");
  EXPECT_EQ(TextAt(w, s + "DifficultyPanel/Value"), "MEDIUM");
  // From LOW the first press reaches VERY LOW and the second has nowhere to go. The words follow
  // the presses at once, without closing the panel.
  Press(w, s + "GraphicsPanel/Left");
  Press(w, s + "GraphicsPanel/Left");  // stays at the lowest
  Press(w, s + "DifficultyPanel/Right");
  EXPECT_EQ(TextAt(w, s + "GraphicsPanel/Value"), "VERY LOW");
  EXPECT_EQ(TextAt(w, s + "DifficultyPanel/Value"), "HARD");
}

// The level starts as if a save had been continued, with the flag set and stage 3. Restart has to
// clear both, or the new game would carry on from the old stage.
TEST(TouchMenu, RestartStartsANewGameEvenWithASave) {
  GameWorld w;
  WriteSlot(w, 1, "Level_2", 3);
  OpenLevel(w, R"(, "loadNextStage": true, "actStage": 3)");
  Escape(w);
  Press(w, M + "/Canvas/PauseMenu/Buttons/Restart");
  w.Frames(2);
  EXPECT_EQ(w->scenes().activeSceneName(), "Level_1");
  Settings* s = Settings::Instance(w.engine());
  EXPECT_FALSE(s->loadNextStage);
  EXPECT_EQ(s->actStage, 0);
}

}  // namespace
}  // namespace hush::test
