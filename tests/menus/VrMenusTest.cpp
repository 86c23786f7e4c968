// The headset main menu and the VR pause menu.

#include <gtest/gtest.h>

#include "MenuWorld.h"
#include "core/Settings.h"
#include "menus/OculusMainMenu.h"
#include "menus/ScreenFade.h"
#include "menus/VRPauseMenu.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/vr/VrRuntime.h"
#include "player/HeadTracking.h"

namespace hush::test {
namespace {

// Covers the two headset menus. The main menu tests load the shipped scene and press through its
// panels, then check the scene reached, the save store and Settings. The pause menu tests share a
// fixture whose Open must run before menu is used; they toggle the menu by the Back button or by
// calling Action, and check its state, clock, heading and fade.
const std::string O = "/OculusMenu/";

TEST(OculusMainMenu, ANewGameResetsTheAmmunitionAndASlotContinuesAtOnce) {
  for (bool saved : {false, true}) {
    SCOPED_TRACE(saved ? "saved" : "new");
    GameWorld w;
    // The save is written before the scene loads, so the slot panel finds it when it decides
    // whether to offer Load.
    if (saved) WriteSlot(w, 3, "Level_2", 2);
    ASSERT_TRUE(w.Load(ReadContent("scenes/Oculus_MainMenu.json")));
    w.Frames(2);
    // The pointer is used again after the level has loaded, so the test relies on this Settings
    // object outliving the menu scene.
    Settings* s = Settings::Instance(w.engine());
    // A value left over from earlier play: a new game must bring it to 0, while continuing a slot
    // must keep the 7.
    s->Ammunition_ = 7;
    Press(w, O + "StartMenu/Start");
    ASSERT_TRUE(Active(w, O + "SavegameMenu"));
    EXPECT_EQ(Active(w, O + "SavegameMenu/GameBlock_3_Load"), saved);
    Press(w, O + (saved ? "SavegameMenu/GameBlock_3_Load" : "SavegameMenu/GameBlock_3_New"));
    w.Seconds(1);
    EXPECT_EQ(w->scenes().activeSceneName(), saved ? "Level_2" : "Level_1");
    EXPECT_EQ(s->SavegameSlot_, 3);
    EXPECT_EQ(s->loadNextStage, saved);
    EXPECT_EQ(s->Ammunition_, saved ? 7 : 0);
  }
}

TEST(OculusMainMenu, DeleteAsksThenRemovesAndSettingsShowTheHeadsetWords) {
  GameWorld w;
  WriteSlot(w, 1, "Level_2", 2);
  ASSERT_TRUE(w.Load(ReadContent("scenes/Oculus_MainMenu.json")));
  w.Frames(2);
  Press(w, O + "StartMenu/Start");
  Press(w, O + "SavegameMenu/Delete_1");
  EXPECT_FALSE(Active(w, O + "SavegameMenu"));
  // Yes leads back to the slot panel, which must already offer New for slot 1, and the stored file
  // must be gone as well.
  Press(w, O + "DeleteSavegameMenu/Yes");
  EXPECT_TRUE(Active(w, O + "SavegameMenu/GameBlock_1_New"));
  EXPECT_FALSE(w->System<SaveSerializer>().store().Exists("Savegame_1/SaveGame"));
  Press(w, O + "SavegameMenu/Back");
  Press(w, O + "StartMenu/Settings");
  Settings* s = Settings::Instance(w.engine());
  // The steppers start from the stored value, so 3 becomes 4. This menu calls that "terror", where
  // the touch menu says HORROR.
  s->difficulty = 3;
  Press(w, O + "SettingsMenu/DifficultyPanel/Right");
  EXPECT_EQ(w.Get<Text>(O + "SettingsMenu/DifficultyPanel/DifficultyText")->text, "terror");
  s->graphics = 1;
  Press(w, O + "SettingsMenu/GraphicsPanel/Right");
  EXPECT_EQ(w.Get<Text>(O + "SettingsMenu/GraphicsPanel/GraphicsText")->text, "medium");
}

class VrPause : public ::testing::Test {
 protected:
  void Open(const std::string& settings) {
    // The stream is a temporary, so the file is closed at the end of this statement and complete
    // before Load reads it.
    std::ofstream(w.contentDir() + "/templates/vr_pause_menu.json")
        << ReadContent("templates/vr_pause_menu.json");
    ASSERT_TRUE(w.Load(SceneJson(
        "Level_2", {SettingsJson(settings), ManagementJson(0, false),
                    PlayerJson("", "", R"(, {"name": "VRMenuRoot", "template": "vr_pause_menu"},
                        {"name": "Lids", "components": [{"type": "Image"}, {"type": "ScreenFade"}]})")})));
    w.Frames(2);
    // The scene puts the menu under the player, yet it is looked up at the root: within the first
    // two frames it detaches itself.
    menu = w.Get<VRPauseMenu>("/VRMenuRoot");
    ASSERT_NE(menu, nullptr) << "the menu stands free of the player";
  }
  // The simulated headset's Back button is Backspace.
  void Back() {
    // The key is held for two frames, and the tests expect one toggle for each call, so holding it
    // must not toggle again.
    InputSystem& in = w->System<InputSystem>();
    in.InjectKey(KeyCode::Backspace, true);
    w.Frames(2);
    in.InjectKey(KeyCode::Backspace, false);
    w.Frames(2);
  }
  GameWorld w;
  VRPauseMenu* menu = nullptr;
};

TEST_F(VrPause, TheHeadsetsBackButtonTogglesIt) {
  Open(R"(, "OculusVR": true)");
  EXPECT_FALSE(Active(w, "/VRMenuRoot/PauseButton")) << "no gaze button on the headset";
  LogCapture log;
  Back();
  EXPECT_TRUE(menu->Active_);
  EXPECT_TRUE(Active(w, "/VRMenuRoot/VRPauseMenu/PauseMenu"));
  // A hundred times slower than the touch menu's pause, which uses 1e-5.
  EXPECT_FLOAT_EQ(w->clock().timeScale(), 1e-6f);
  EXPECT_TRUE(log.Has("VRPauseMenu:Action"));
  Back();
  EXPECT_FALSE(menu->Active_);
  EXPECT_FLOAT_EQ(w->clock().timeScale(), 1.0f);
}

TEST_F(VrPause, PhoneVrIgnoresBackAndTheClosedMenuTurnsWithALevelView) {
  Open(R"(, "useVR": true)");
  Back();
  EXPECT_FALSE(menu->Active_);
  GameObject* cam = w->FindWithTag("MainCamera");
  // The view is turned by hand here, not by the simulated head.
  if (auto* head = cam->GetComponent<HeadTracking>()) head->SetEnabled(false);
  // A pitch of 30 degrees is level enough to follow, so the menu takes the yaw of 90. At 83
  // degrees below it is not.
  cam->transform().SetEulerAngles(Vec3(30, 90, 0));
  w.Frames(1);
  EXPECT_NEAR(menu->transform().eulerAngles().y, 90.0f, 0.5f);
  cam->transform().SetEulerAngles(Vec3(83, 180, 0));
  w.Frames(1);
  EXPECT_NEAR(menu->transform().eulerAngles().y, 90.0f, 0.5f) << "too steep: keeps its heading";
  menu->Action();
  w.Frames(1);
  EXPECT_TRUE(menu->Active_);
  // A pitch of 10 would be followed if the menu were closed, so only its being open can keep the
  // heading at 90.
  cam->transform().SetEulerAngles(Vec3(10, 270, 0));
  w.Frames(1);
  EXPECT_NEAR(menu->transform().eulerAngles().y, 90.0f, 0.5f) << "open: it stays put";
  Vec3 player = w->FindWithTag("Playr")->transform().position();
  EXPECT_NEAR(glm::distance(menu->transform().position(), player), 0.0f, 1e-3f);
}

TEST_F(VrPause, RefusedWhileTheViewIsFaded) {
  Open(R"(, "useVR": true)");
  auto* fade = w->FindWithTag("Playr")->GetComponentInChildren<ScreenFade>(true);
  ASSERT_NE(fade, nullptr) << "the player's eyelids";
  ASSERT_EQ(menu->OVRScreenFade_.get(), fade);
  fade->FadeOut();
  // No frame has run since FadeOut, so the image has not darkened yet. The menu is refused as soon
  // as a fade out begins, not once the view is black.
  menu->Action();
  EXPECT_FALSE(menu->Active_);
  w.Seconds(fade->fadeTime + 0.1f);
  EXPECT_FLOAT_EQ(fade->image_->color.w, 1.0f) << "a fade ends on black, not short of it";
  // The reverse case: the image is still black when Action is called, but the fade in has begun,
  // and that is enough to let the menu open.
  fade->FadeIn();
  menu->Action();
  EXPECT_TRUE(menu->Active_);
  menu->Action();  // closed again: the clock runs and the fade ends
  ASSERT_FALSE(menu->Active_);
  // The extra 0.1 s carries the fade past its end, so an exact 0 shows that the value stops there.
  w.Seconds(fade->fadeTime + 0.1f);
  EXPECT_FLOAT_EQ(fade->image_->color.w, 0.0f) << "and back on a clear view";
}

}  // namespace
}  // namespace hush::test
