// The left and right arrows of every menu that steps the levels or the player's volumes,
// pressed past both ends.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "MenuWorld.h"
#include "core/Settings.h"
#include "menus/TouchMenu.h"
#include "menus/VRPauseMenu.h"
#include "platform/audio/AudioSystem.h"
#include "player/ControlPreferences.h"

namespace hush::test {
namespace {

// Opens a menu's panel of arrows and returns the path its level panels hang under.
using OpenArrows = std::function<std::string(GameWorld&)>;

// Loads the main menu and walks to one of its two panels of arrows: the settings directly, or the
// options that come after starting a new game in the first slot. The two first screens are
// dismissed only if they are showing. The returned path ends in a slash, as in the other openers,
// so callers can append a row's name.
std::string MainMenuPanel(GameWorld& w, bool options) {
  EXPECT_TRUE(w.Load(MainMenuScene()));
  w.Frames(2);
  if (Active(w, "/Settings/Canvas")) Press(w, "/Settings/Canvas/Box/Agree");
  if (Active(w, kCanvas + "BrightnessMenu")) Press(w, kCanvas + "BrightnessMenu/Buttons/Done");
  if (!options) {
    Press(w, kCanvas + "StartMenu/Buttons/Settings");
    return kCanvas + "SettingsMenu/Buttons/";
  }
  Press(w, kCanvas + "StartMenu/Buttons/Start");
  Press(w, kCanvas + "SavegameMenu/Buttons/GameBlock_1_New");
  Press(w, kCanvas + "SelectMenu/Buttons/Standard");
  return kCanvas + "OptionsMenu/Buttons/";
}

// The template has to be added before the scene that refers to it is loaded. The pause menu is
// opened by a direct call, and the frame after it lets the menu come up before its button is
// pressed.
std::string InGamePanel(GameWorld& w) {
  AddTouchMenuTemplate(w);
  EXPECT_TRUE(w.Load(SceneJson(
      "TestLevel", {SettingsJson(), ManagementJson(0, false),
                    PlayerJson("", "", R"(, {"name": "TouchMenu", "template": "touch_menu"})")})));
  w.Frames(2);
  w.Get<TouchMenu>("/Player/TouchMenu")->LoadPauseMenu();
  w.Frames(1);
  Press(w, "/Player/TouchMenu/Canvas/PauseMenu/Buttons/Settings");
  return "/Player/TouchMenu/Canvas/SettingsMenu/Buttons/";
}

// Copies the VR menu's template into this world's content folder first, because the scene names
// it. The menu is then found at the root of the scene, not under the player like the touch menu.
std::string VrPausePanel(GameWorld& w) {
  std::ofstream(w.contentDir() + "/templates/vr_pause_menu.json")
      << ReadContent("templates/vr_pause_menu.json");
  EXPECT_TRUE(w.Load(
      SceneJson("Level_2",
                {SettingsJson(R"(, "useVR": true)"), ManagementJson(0, false),
                 PlayerJson("", "", R"(, {"name": "VRMenuRoot", "template": "vr_pause_menu"})")})));
  w.Frames(2);
  w.Get<VRPauseMenu>("/VRMenuRoot")->LoadPauseMenu();
  w.Frames(1);
  Press(w, "/VRMenuRoot/VRPauseMenu/PauseMenu/Settings");
  return "/VRMenuRoot/VRPauseMenu/SettingsMenu/";
}

// Uses the complete scene from the content folder, so no template or settings object has to be
// supplied.
std::string HeadsetMenuPanel(GameWorld& w) {
  EXPECT_TRUE(w.Load(ReadContent("scenes/Oculus_MainMenu.json")));
  w.Frames(2);
  Press(w, "/OculusMenu/StartMenu/Settings");
  return "/OculusMenu/SettingsMenu/";
}

// Runs the same presses on each menu that offers level arrows and reads the result from Settings,
// not from the label on the panel.
TEST(Steppers, EveryMenusArrowsStopAtBothEndsOfEveryLevel) {
  const struct Level {
    const char* panel;
    SettingLevel level;
    // Both bounds are inclusive.
    int lowest, highest;
  } difficulty{"DifficultyPanel", SettingLevel::Difficulty, 0, 4},
      graphics{"GraphicsPanel", SettingLevel::Graphics, 0, 4},
      world{"WorldPanel", SettingLevel::WorldSize, 0, 3};
  const struct {
    const char* name;
    OpenArrows open;
    std::vector<Level> levels;
  } rows[] = {
      {"main menu, options panel",
       [](GameWorld& w) { return MainMenuPanel(w, true); },
       {difficulty, graphics, world}},
      {"main menu, settings panel",
       [](GameWorld& w) { return MainMenuPanel(w, false); },
       {difficulty, graphics}},
      {"in-game menu", InGamePanel, {difficulty, graphics}},
      {"VR pause menu", VrPausePanel, {difficulty, graphics}},
      {"headset main menu", HeadsetMenuPanel, {difficulty, graphics}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A new world for each menu, so levels left at their ends by one row cannot affect the next.
    GameWorld w;
    const std::string panel = row.open(w);
    const Settings* s = Settings::Instance(w.engine());
    ASSERT_NE(s, nullptr);
    for (const Level& l : row.levels) {
      SCOPED_TRACE(l.panel);
      const int span = l.highest - l.lowest;
      // This makes span + 2 presses, at least two more than any starting level needs: for levels 0
      // to 4 that is six, where four would be enough.
      for (int i = 0; i <= span + 1; ++i) Press(w, panel + l.panel + "/Left");
      EXPECT_EQ(s->Level(l.level), l.lowest) << "left past the lowest";
      // One press back must move by exactly one, which shows that the surplus presses were dropped
      // and not saved up.
      Press(w, panel + l.panel + "/Right");
      EXPECT_EQ(s->Level(l.level), l.lowest + 1);
      // Starting one above the lowest, a level from 0 to 4 needs three presses to reach the top
      // and gets six.
      for (int i = 0; i <= span + 1; ++i) Press(w, panel + l.panel + "/Right");
      EXPECT_EQ(s->Level(l.level), l.highest) << "right past the highest";
      Press(w, panel + l.panel + "/Left");
      EXPECT_EQ(s->Level(l.level), l.highest - 1);
    }
  }
}

// The volume rows of every menu that has them, pressed past both ends: the record and the
// audio system follow each press.
TEST(Steppers, EveryMenusVolumeArrowsStopAtBothEnds) {
  // Each opener ends at the volume rows. The main and in-game menus need one more press to get
  // there, while the VR menu has them within its settings panel.
  const struct {
    const char* name;
    OpenArrows open;
  } rows[] = {
      {"main menu",
       [](GameWorld& w) {
         const std::string settings = MainMenuPanel(w, false);
         Press(w, settings + "SoundView");
         return kCanvas + "SoundViewMenu/Buttons/";
       }},
      {"in-game menu",
       [](GameWorld& w) {
         const std::string settings = InGamePanel(w);
         Press(w, settings + "SoundView");
         return std::string("/Player/TouchMenu/Canvas/SoundViewMenu/Buttons/");
       }},
      {"VR pause menu", [](GameWorld& w) { return VrPausePanel(w) + "Sound/Buttons/"; }},
  };
  const struct {
    const char* row;
    // A pointer to member, so one loop can read a different field of the stored record for each
    // row.
    int32_t SaveTypeControls::*field;
    SoundGroup group;
  } volumes[] = {{"Music", &SaveTypeControls::MusicVolume_, SoundGroup::Music},
                 {"Effects", &SaveTypeControls::EffectsVolume_, SoundGroup::Effects},
                 {"Voice", &SaveTypeControls::VoiceVolume_, SoundGroup::Voice}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    GameWorld w;
    const std::string panel = row.open(w);
    const AudioSystem& audio = w->System<AudioSystem>();
    for (const auto& v : volumes) {
      SCOPED_TRACE(v.row);
      // Ten steps lead from 100% to 0%, and the eleventh goes past the end.
      for (int i = 0; i < 11; ++i) Press(w, panel + v.row + "/Left");
      // The record keeps whole percents from 0 to 100 and the audio system a fraction from 0 to 1,
      // so each is checked in its own unit.
      EXPECT_EQ(w->System<ControlPreferences>().Get().*v.field, 0) << "left past 0%";
      EXPECT_EQ(audio.groupVolume(v.group), 0.0f);
      Press(w, panel + v.row + "/Right");
      EXPECT_NEAR(audio.groupVolume(v.group), 0.1f, 1e-5f);
      // From 10%, nine presses reach 100% and two go beyond it.
      for (int i = 0; i < 11; ++i) Press(w, panel + v.row + "/Right");
      EXPECT_EQ(w->System<ControlPreferences>().Get().*v.field, 100) << "right past 100%";
      EXPECT_EQ(TextAt(w, panel + v.row + "/Value"), "100%");
    }
    // Master gets a single step, from 100% to 90%, to show that its arrow reaches the audio system
    // as well.
    Press(w, panel + "Master/Left");
    EXPECT_NEAR(audio.masterVolume(), 0.9f, 1e-5f);
  }
}

}  // namespace
}  // namespace hush::test
