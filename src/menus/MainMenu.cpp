/*
 * Runs the main menu as a set of panels that its button methods show and hide, from the start
 * panel through mode selection and options to loading the game scene. Start looks up the panels,
 * texts and pictures by path, and the button methods then work on those references and on the
 * shared Settings object. The routes into a game meet in EnterOptions, and OptionsMenu_Start hands
 * over to LoadGame, whose coroutine plays the transition and loads the scene. Back maps the back
 * key to the method of whatever is shown, so a new panel needs a branch there too.
 */
#include "menus/MainMenu.h"

#include <fmt/format.h>

#include <cmath>

#include "core/Settings.h"
#include "menus/AdService.h"
#include "menus/BrightnessPanel.h"
#include "menus/ControlsPanel.h"
#include "menus/FadeTo.h"
#include "menus/FadeToImage.h"
#include "menus/MenuNavigator.h"
#include "menus/MenuTexts.h"
#include "menus/PageOpener.h"
#include "menus/Panels.h"
#include "menus/SaveSlotButtons.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ListenerFade.h"
#include "platform/base/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/save/SaveSerializer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "player/Gamepad.h"

namespace hush {

void MainMenu::Reflect(TypeBuilder<MainMenu>& t) {
  t.Field("_MainMenu", &MainMenu::MainMenu_)
      .Field("_OptionsMenu", &MainMenu::OptionsMenu_)
      .Field("_SavegameMenu", &MainMenu::SavegameMenu_)
      .Field("_SelectMenu", &MainMenu::SelectMenu_)
      .Field("_VRMenu", &MainMenu::VRMenu_)
      .Field("_SettingsMenu", &MainMenu::SettingsMenu_)
      .Field("_GamepadMenu", &MainMenu::GamepadMenu_)
      .Field("_LoadingScreen2", &MainMenu::LoadingScreen2_)
      .Field("_GDPRConsent", &MainMenu::GDPRConsent_)
      .Field("_GraphicsPoints1", &MainMenu::GraphicsPoints1_)
      .Field("_DifficultyPoints1", &MainMenu::DifficultyPoints1_)
      .Field("_GraphicsPoints2", &MainMenu::GraphicsPoints2_)
      .Field("_DifficultyPoints2", &MainMenu::DifficultyPoints2_)
      .Field("_WorldPoints", &MainMenu::WorldPoints_)
      .Field("_Points1", &MainMenu::Points1_)
      .Field("_Points2", &MainMenu::Points2_)
      .Field("_Points3", &MainMenu::Points3_)
      .Field("_Points4", &MainMenu::Points4_)
      .Field("_Points5", &MainMenu::Points5_)
      .Field("_DetailsHeadlineText1", &MainMenu::DetailsHeadlineText1_)
      .Field("_DetailsField1Text1", &MainMenu::DetailsField1Text1_)
      .Field("_DetailsField2Text1", &MainMenu::DetailsField2Text1_)
      .Field("_DetailsHeadlineText2", &MainMenu::DetailsHeadlineText2_)
      .Field("_DetailsField1Text2", &MainMenu::DetailsField1Text2_)
      .Field("_DetailsField2Text2", &MainMenu::DetailsField2Text2_)
      .Field("_lastClickedOption", &MainMenu::lastClickedOption_)
      .Field("SaveGame1", &MainMenu::SaveGame1)
      .Field("SaveGame2", &MainMenu::SaveGame2)
      .Field("SaveGame3", &MainMenu::SaveGame3)
      .Field("DeleteBlock", &MainMenu::DeleteBlock)
      .Field("_Settings", &MainMenu::Settings_)
      .Field("_AdService", &MainMenu::AdService_)
      .Field("_SfxSource", &MainMenu::SfxSource_)
      .Field("_ClickSound", &MainMenu::ClickSound_)
      .Field("_MusicSource", &MainMenu::MusicSource_)
      .Field("_MainCam", &MainMenu::MainCam_)
      .Field("_CamAnimator", &MainMenu::CamAnimator_)
      .Field("_Panel", &MainMenu::Panel_)
      .Field("newGameScene", &MainMenu::newGameScene)
      .Field("gamesPage", &MainMenu::gamesPage)
      .Field("twitterPage", &MainMenu::twitterPage)
      .Field("facebookPage", &MainMenu::facebookPage)
      .Field("_ProgressBar", &MainMenu::ProgressBar_)
      .Field("_ProgressText", &MainMenu::ProgressText_)
      .Field("_BrightnessMenu", &MainMenu::BrightnessMenu_)
      .Field("_ControlsMenu", &MainMenu::ControlsMenu_)
      .Plays<GamepadMenuRole>();
  t.Method("MainMenu_StartGame", &MainMenu::MainMenu_StartGame)
      .Method("MainMenu_Savegames", &MainMenu::MainMenu_Savegames)
      .Method("MainMenu_Settings", &MainMenu::MainMenu_Settings)
      .Method("MainMenu_BrenvikGames", &MainMenu::MainMenu_BrenvikGames)
      .Method("MainMenu_Twitter", &MainMenu::MainMenu_Twitter)
      .Method("MainMenu_Facebook", &MainMenu::MainMenu_Facebook)
      .Method("MainMenu_Quit", &MainMenu::MainMenu_Quit)
      .Method("SettingsMenu_Back", &MainMenu::SettingsMenu_Back)
      .Method("OptionsMenu_Back", &MainMenu::OptionsMenu_Back)
      .Method("OptionsMenu_Start", &MainMenu::OptionsMenu_Start)
      .Method("SettingsMenu_GraphicsLeft", &MainMenu::SettingsMenu_GraphicsLeft)
      .Method("SettingsMenu_GraphicsRight", &MainMenu::SettingsMenu_GraphicsRight)
      .Method("SettingsMenu_DifficultyLeft", &MainMenu::SettingsMenu_DifficultyLeft)
      .Method("SettingsMenu_DifficultyRight", &MainMenu::SettingsMenu_DifficultyRight)
      .Method("SettingsMenu_WorldLeft", &MainMenu::SettingsMenu_WorldLeft)
      .Method("SettingsMenu_WorldRight", &MainMenu::SettingsMenu_WorldRight)
      .Method("SettingsMenu_ClickDifficulty", &MainMenu::SettingsMenu_ClickDifficulty)
      .Method("SettingsMenu_ClickLevel", &MainMenu::SettingsMenu_ClickLevel)
      .Method("SettingsMenu_ClickGraphics", &MainMenu::SettingsMenu_ClickGraphics)
      .Method("ShowDescription", &MainMenu::ShowDescription)
      .Method("SavegameMenu_Block", &MainMenu::SavegameMenu_Block)
      .Method("SavegameMenu_DeleteBlock", &MainMenu::SavegameMenu_DeleteBlock)
      .Method("SavegameMenu_DeleteYes", &MainMenu::SavegameMenu_DeleteYes)
      .Method("SavegameMenu_DeleteNo", &MainMenu::SavegameMenu_DeleteNo)
      .Method("SavegameMenu_Back", &MainMenu::SavegameMenu_Back)
      .Method("SelectMenu_StandardMode", &MainMenu::SelectMenu_StandardMode)
      .Method("SelectMenu_VRMode", &MainMenu::SelectMenu_VRMode)
      .Method("SelectMenu_VRModeManual", &MainMenu::SelectMenu_VRModeManual)
      .Method("SelectMenu_ErrorBack", &MainMenu::SelectMenu_ErrorBack)
      .Method("SelectMenu_Back", &MainMenu::SelectMenu_Back)
      .Method("VRMenu_NoInput", &MainMenu::VRMenu_NoInput)
      .Method("VRMenu_ButtonInput", &MainMenu::VRMenu_ButtonInput)
      .Method("VRMenu_GamepadInput", &MainMenu::VRMenu_GamepadInput)
      .Method("VRMenu_Back", &MainMenu::VRMenu_Back)
      .Method("GamepadMenu_Done", &MainMenu::GamepadMenu_Done)
      .Method("GamepadMenu_Back", &MainMenu::GamepadMenu_Back)
      .Method("ShowGDPRDialogue", &MainMenu::ShowGDPRDialogue)
      .Method("MainMenu_Brightness", &MainMenu::MainMenu_Brightness)
      .Method("BrightnessMenu_Done", &MainMenu::BrightnessMenu_Done)
      .Method("MainMenu_Controls", &MainMenu::MainMenu_Controls)
      .Method("ControlsMenu_Back", &MainMenu::ControlsMenu_Back)
      .Method("MainMenu_SoundView", &MainMenu::MainMenu_SoundView)
      .Method("SoundViewMenu_Back", &MainMenu::SoundViewMenu_Back)
      .Method("SaveGameCheck", &MainMenu::SaveGameCheck)
      .Method("UpdateSaveSlots", &MainMenu::UpdateSaveSlots)
      .Method("DeleteSaveGame", &MainMenu::DeleteSaveGame)
      .Method("LoadGame", &MainMenu::LoadGame)
      .Method("UpdateDetailsText", &MainMenu::UpdateDetailsText)
      .Method("Back", &MainMenu::Back);
}

// --- Set-up ---

void MainMenu::Start() {
  Engine& e = engine();
  // The clock belongs to the engine, so a time scale set before this menu started would otherwise
  // still apply to its waits and fades.
  e.clock().SetTimeScale(1.0f);
  // Settings may be absent. The reference then stays empty, which is why the methods below test it
  // before use and show levels as -1.
  if (Settings* s = Settings::Find(e)) {
    Settings_ = s;
    AdService_ = s->GetComponent<AdService>();
    GDPRConsent_ = s->gameObject().Find("Canvas");
  }
  if (GameObject* o = gameObject().Find("MusicSource"))
    MusicSource_ = o->GetComponent<AudioSource>();
  if (GameObject* o = gameObject().Find("FXSource")) SfxSource_ = o->GetComponent<AudioSource>();
  if (GameObject* cam = e.FindWithTag("MainCamera")) {
    MainCam_ = cam;
    CamAnimator_ = cam->GetComponent<Animator>();
  }
  // Without the canvas there is nothing to look up, and Start ends before the save check, the
  // brightness question and the sound fade.
  GameObject* canvas = gameObject().Find("Canvas");
  if (!canvas) {
    log::Error("MainMenu: no child \"Canvas\" with the panels");
    return;
  }
  if (GameObject* p = canvas->Find("Panel")) Panel_ = p->GetComponent<FadeToImage>();
  MainMenu_ = canvas->Find("StartMenu");
  OptionsMenu_ = canvas->Find("OptionsMenu");
  SavegameMenu_ = canvas->Find("SavegameMenu");
  SelectMenu_ = canvas->Find("SelectMenu");
  VRMenu_ = canvas->Find("VRMenu");
  SettingsMenu_ = canvas->Find("SettingsMenu");
  GamepadMenu_ = canvas->Find("VRGamepad");
  LoadingScreen2_ = canvas->Find("Loading2");
  BrightnessMenu_ = canvas->Find("BrightnessMenu");
  ControlsMenu_ = canvas->Find("ControlsMenu");
  SoundViewMenu_ = canvas->Find("SoundViewMenu");
  // A missing panel, object or component gives null here, so an incomplete scene leaves an empty
  // reference that the update methods skip.
  auto text = [](GameObject* panel, const char* path) -> Text* {
    GameObject* o = panel ? panel->Find(path) : nullptr;
    return o ? o->GetComponent<Text>() : nullptr;
  };
  auto image = [](GameObject* panel, const char* path) -> UiImage* {
    GameObject* o = panel ? panel->Find(path) : nullptr;
    return o ? o->GetComponent<UiImage>() : nullptr;
  };
  // The settings and options panels both show difficulty, graphics and the details text. Members
  // with suffix 1 belong to the settings panel and those with suffix 2 to the options panel.
  GameObject* options = OptionsMenu_.get();
  GameObject* settings = SettingsMenu_.get();
  DetailsHeadlineText1_ = text(settings, "Buttons/Details/DetailsHeadline");
  DetailsField1Text1_ = text(settings, "Buttons/Details/DetailsField1");
  DetailsField2Text1_ = text(settings, "Buttons/Details/DetailsField2");
  DetailsHeadlineText2_ = text(options, "Buttons/Details/DetailsHeadline");
  DetailsField1Text2_ = text(options, "Buttons/Details/DetailsField1");
  DetailsField2Text2_ = text(options, "Buttons/Details/DetailsField2");
  DifficultyPoints1_ = image(settings, "Buttons/DifficultyPanel/DifficultyPoints");
  GraphicsPoints1_ = image(settings, "Buttons/GraphicsPanel/GraphicsPoints");
  DifficultyPoints2_ = image(options, "Buttons/DifficultyPanel/DifficultyPoints");
  GraphicsPoints2_ = image(options, "Buttons/GraphicsPanel/GraphicsPoints");
  WorldPoints_ = image(options, "Buttons/WorldPanel/WorldPoints");
  difficultyValue1_ = text(settings, "Buttons/DifficultyPanel/Value");
  graphicsValue1_ = text(settings, "Buttons/GraphicsPanel/Value");
  difficultyValue2_ = text(options, "Buttons/DifficultyPanel/Value");
  graphicsValue2_ = text(options, "Buttons/GraphicsPanel/Value");
  worldValue_ = text(options, "Buttons/WorldPanel/Value");
  ProgressBar_ = image(LoadingScreen2_.get(), "Progress/Fill");
  ProgressText_ = text(LoadingScreen2_.get(), "ProgressText");

  // Fills the three slot flags from the save store, so they are valid before a slot button can use
  // them.
  SaveGameCheck();
  // Dark games are unplayable on a dark screen: the first run asks for the brightness.
  if (!BrightnessPanel::ApplyStored(e) && BrightnessMenu_) {
    ShowPanel(MainMenu_, false);
    ShowPanel(BrightnessMenu_, true);
    // BrightnessMenu_Done returns to this panel, so the first-run question ends on the start panel
    // instead of the settings.
    brightnessFrom_ = MainMenu_;
  }
  if (Settings* s = Settings_.get()) s->StopXR();
  // Silence has to be set before the fade starts, so that the sound rises from 0 to full over one
  // second.
  e.System<AudioSystem>().SetListenerVolume(0.0f);
  StartRoutine(FadeAudioListener(true, 1.0f));
}

// --- Small helpers ---

void MainMenu::Click() {
  if (AudioSource* s = SfxSource_.get()) s->PlayOneShot(ClickSound_);
}

// Null when the panel or the path below it is missing; callers test the result before using it.
GameObject* MainMenu::Child(const Ref<GameObject>& panel, const char* path) const {
  GameObject* p = panel.get();
  return p ? p->Find(path) : nullptr;
}

void MainMenu::SetText(Text* t, const std::string& s) {
  if (t) t->text = s;
}

void MainMenu::CrossFadeCamera(const char* state, float normalized) {
  if (Animator* a = CamAnimator_.get()) a->CrossFade(state, normalized);
}

void MainMenu::OpenPage(const std::string& page) {
  engine().System<PageOpener>().OpenPage(page);
}

// --- Start panel ---

void MainMenu::MainMenu_StartGame() {
  // With SmartphoneVR the player picks a mode first; otherwise the options open directly.
  // OptionsMenu_Back repeats this test to find the way back.
  ShowPanel(MainMenu_, false);
  if (Settings_ && Settings_->SmartphoneVR)
    ShowPanel(SelectMenu_, true);
  else
    EnterOptions();
  Click();
}

void MainMenu::MainMenu_Savegames() {
  ShowPanel(MainMenu_, false);
  // The flags are read again before the buttons are filled, because UpdateSaveSlots takes them as
  // they stand and does not look for itself.
  SaveGameCheck();
  UpdateSaveSlots();
  ShowPanel(SavegameMenu_, true);
  Click();
}

void MainMenu::MainMenu_Settings() {
  ShowPanel(MainMenu_, false);
  ShowPanel(SettingsMenu_, true);
  // The settings and options panels share this selection, so a choice made on an earlier visit
  // must be cleared before the details text is built.
  lastClickedOption_ = 0;
  UpdateDetailsText();
  UpdateGraphicsPoints();
  UpdateDifficultyPoints();
  // The consent can be changed wherever adverts run, and here they run on the desktop too.
  if (GameObject* privacy = Child(SettingsMenu_, "Buttons/DataPrivacy"))
    privacy->SetActive(AdService_.get() != nullptr);
  Click();
}

void MainMenu::MainMenu_BrenvikGames() {
  OpenPage(gamesPage);
  Click();
}

void MainMenu::MainMenu_Twitter() {
  OpenPage(twitterPage);
  Click();
}

void MainMenu::MainMenu_Facebook() {
  OpenPage(facebookPage);
  Click();
}

void MainMenu::MainMenu_Quit() {
  Click();
  engine().Quit();
}

// --- Settings and options panels ---

void MainMenu::SettingsMenu_Back() {
  // Leaving the panel is where this menu saves the stepped levels and applies the graphics;
  // StepLevel itself calls neither.
  if (Settings* s = Settings_.get()) {
    s->SaveSettings();
    s->UpdateGraphics();
  }
  ShowPanel(SettingsMenu_, false);
  ShowPanel(MainMenu_, true);
  Click();
}

void MainMenu::OptionsMenu_Back() {
  if (Settings* s = Settings_.get()) {
    s->SaveSettings();
    s->UpdateGraphics();
  }
  ShowPanel(OptionsMenu_, false);
  // The same test as in MainMenu_StartGame, so going back retraces the route taken from the start
  // panel.
  if (Settings_ && Settings_->SmartphoneVR)
    ShowPanel(SelectMenu_, true);
  else
    ShowPanel(MainMenu_, true);
  // Takes the camera back from the "OptionsIdle" state that EnterOptions chose.
  CrossFadeCamera("MenuIdle", 0.08f);
  Click();
}

void MainMenu::OptionsMenu_Start() {
  ShowPanel(OptionsMenu_, false);
  LoadGame();
  Click();
}

void MainMenu::EnterOptions() {
  // Shared end of the mode choices and of a start without mode selection. The points and the
  // details are refreshed here because the levels may have changed in the settings panel since the
  // options were last shown.
  ShowPanel(OptionsMenu_, true);
  // A continued slot goes on in the building it grew: its size is the slot's, not a choice.
  if (GameObject* world = Child(OptionsMenu_, "Buttons/WorldPanel"))
    world->SetActive(!(Settings_ && Settings_->loadNextStage));
  UpdateGraphicsPoints();
  UpdateDifficultyPoints();
  UpdateWorldPoints();
  lastClickedOption_ = 0;
  UpdateDetailsText();
  CrossFadeCamera("OptionsIdle", 0.08f);
}

void MainMenu::StepLevel(SettingLevel level, int by) {
  // The level has to change first, because the points and the description below are both read back
  // from Settings.
  if (Settings* s = Settings_.get()) s->Step(level, by);
  switch (level) {
    case SettingLevel::Difficulty:
      UpdateDifficultyPoints();
      break;
    case SettingLevel::Graphics:
      UpdateGraphicsPoints();
      break;
    case SettingLevel::WorldSize:
      UpdateWorldPoints();
      break;
  }
  // Stepping a level also selects it, so the details text describes the value just set, even if
  // another option was selected before.
  ShowDescription(MenuTexts::For(level));
  Click();
}

void MainMenu::SettingsMenu_GraphicsLeft() {
  StepLevel(SettingLevel::Graphics, -1);
}

void MainMenu::SettingsMenu_GraphicsRight() {
  StepLevel(SettingLevel::Graphics, +1);
}

void MainMenu::SettingsMenu_DifficultyLeft() {
  StepLevel(SettingLevel::Difficulty, -1);
}

void MainMenu::SettingsMenu_DifficultyRight() {
  StepLevel(SettingLevel::Difficulty, +1);
}

void MainMenu::SettingsMenu_WorldLeft() {
  StepLevel(SettingLevel::WorldSize, -1);
}

void MainMenu::SettingsMenu_WorldRight() {
  StepLevel(SettingLevel::WorldSize, +1);
}

void MainMenu::SettingsMenu_ClickDifficulty() {
  ShowDescription(MenuTexts::kDifficulty);
  Click();
}

void MainMenu::SettingsMenu_ClickLevel() {
  ShowDescription(MenuTexts::kWorldSize);
  Click();
}

void MainMenu::SettingsMenu_ClickGraphics() {
  ShowDescription(MenuTexts::kGraphics);
  Click();
}

void MainMenu::ShowDescription(int option) {
  // The selection is stored before the update, since UpdateDetailsText takes the option from this
  // member.
  lastClickedOption_ = option;
  UpdateDetailsText();
}

void MainMenu::SetPoints(UiImage* image, int value, int count) {
  const std::string* sprites[] = {&Points1_, &Points2_, &Points3_, &Points4_, &Points5_};
  // Keeps the index within the five sprites. A value of -1, used when there is no Settings object,
  // leaves the picture unchanged.
  if (!image || value < 0 || value >= count || count > 5) return;
  // Values count from 0: value 1 of 3 takes Points2_, and the fill below becomes 3 / 5 = 0.6,
  // which shows three of the five dots.
  image->sprite = *sprites[value];
  // The pictures hold five dots: a setting with fewer values shows only as many.
  image->fillAmount = static_cast<float>(count) / 5.0f;
}

void MainMenu::UpdateGraphicsPoints() {
  // The value -1 stands for "no settings": SetPoints ignores it, and ShowValue is given it as it
  // is.
  const int v = Settings_ ? Settings_->graphics : -1;
  const int count = Settings::Bounds(SettingLevel::Graphics).count();
  // Both panels are written whichever is open, so they agree when the player moves from one to the
  // other.
  SetPoints(GraphicsPoints1_.get(), v, count);
  SetPoints(GraphicsPoints2_.get(), v, count);
  MenuTexts::ShowValue(graphicsValue1_.get(), MenuTexts::kGraphics, v);
  MenuTexts::ShowValue(graphicsValue2_.get(), MenuTexts::kGraphics, v);
}

void MainMenu::UpdateDifficultyPoints() {
  const int v = Settings_ ? Settings_->difficulty : -1;
  const int count = Settings::Bounds(SettingLevel::Difficulty).count();
  SetPoints(DifficultyPoints1_.get(), v, count);
  SetPoints(DifficultyPoints2_.get(), v, count);
  MenuTexts::ShowValue(difficultyValue1_.get(), MenuTexts::kDifficulty, v);
  MenuTexts::ShowValue(difficultyValue2_.get(), MenuTexts::kDifficulty, v);
}

void MainMenu::UpdateWorldPoints() {
  const int v = Settings_ ? Settings_->worldsize : -1;
  SetPoints(WorldPoints_.get(), v, Settings::Bounds(SettingLevel::WorldSize).count());
  MenuTexts::ShowValue(worldValue_.get(), MenuTexts::kWorldSize, v);
}

void MainMenu::UpdateDetailsText() {
  // Stays -1 when the selected option is none of the three levels or there is no Settings object.
  int value = -1;
  if (const Settings* s = Settings_.get()) {
    if (lastClickedOption_ == MenuTexts::kDifficulty) value = s->difficulty;
    if (lastClickedOption_ == MenuTexts::kWorldSize) value = s->worldsize;
    if (lastClickedOption_ == MenuTexts::kGraphics) value = s->graphics;
  }
  const MenuDetails d = MenuTexts::Details(lastClickedOption_, value);
  // One text is built for the selection and written to both panels, as with the points.
  SetText(DetailsHeadlineText1_.get(), d.headline);
  SetText(DetailsHeadlineText2_.get(), d.headline);
  SetText(DetailsField1Text1_.get(), d.field1);
  SetText(DetailsField1Text2_.get(), d.field1);
  SetText(DetailsField2Text1_.get(), d.field2);
  SetText(DetailsField2Text2_.get(), d.field2);
}

// --- Save slots ---

void MainMenu::SaveGameCheck() {
  // The result is indexed from 0 while the members count from 1, so used[0] belongs to SaveGame1.
  const SaveSlotButtons::Used used =
      SaveSlotButtons::Check(engine().System<SaveSerializer>().store());
  SaveGame1 = used[0];
  SaveGame2 = used[1];
  SaveGame3 = used[2];
}

void MainMenu::UpdateSaveSlots() {
  GameObject* buttons = Child(SavegameMenu_, "Buttons");
  // Nothing is filled in when the scene has no save panel or it lacks its "Buttons" child.
  if (!buttons) return;
  SaveSlotButtons::Fill(*buttons, engine().System<SaveSerializer>().store(),
                        {SaveGame1, SaveGame2, SaveGame3});
}

void MainMenu::DeleteSaveGame(int Slot_) {
  // Changes only the store. The slot flags and buttons keep their old state until SaveGameCheck
  // and UpdateSaveSlots run, as SavegameMenu_DeleteYes does.
  SaveSlotButtons::Delete(engine().System<SaveSerializer>().store(), Slot_);
}

void MainMenu::SavegameMenu_Block(int slot) {
  // An unknown slot returns before any panel changes, so the player stays on the save panel.
  if (!SaveSlotButtons::Known(slot, "MainMenu.SavegameMenu_Block")) return;
  ShowPanel(SavegameMenu_, false);
  ShowPanel(SelectMenu_, true);
  // Choose receives the flags from the last SaveGameCheck, so they must be up to date when a slot
  // is pressed. It runs before EnterOptions, which reads `loadNextStage`.
  if (Settings* s = Settings_.get())
    SaveSlotButtons::Choose(*s, slot, {SaveGame1, SaveGame2, SaveGame3});
  Click();
}

void MainMenu::SavegameMenu_DeleteBlock(int slot) {
  if (!SaveSlotButtons::Known(slot, "MainMenu.SavegameMenu_DeleteBlock")) return;
  // Remembers the slot until the player confirms; SavegameMenu_DeleteYes takes it from here, and
  // nothing is deleted yet.
  DeleteBlock = slot;
  if (GameObject* c = Child(SavegameMenu_, "ConfirmDelete")) c->SetActive(true);
  Click();
}

void MainMenu::SavegameMenu_DeleteYes() {
  // The order matters: the slot is deleted, then the flags are read from the changed store, then
  // the buttons are drawn from the flags.
  DeleteSaveGame(DeleteBlock);
  SaveGameCheck();
  UpdateSaveSlots();
  if (GameObject* c = Child(SavegameMenu_, "ConfirmDelete")) c->SetActive(false);
  Click();
}

void MainMenu::SavegameMenu_DeleteNo() {
  // The remembered slot is left as it is; the next press of a delete button overwrites it before
  // it can be confirmed.
  if (GameObject* c = Child(SavegameMenu_, "ConfirmDelete")) c->SetActive(false);
  Click();
}

void MainMenu::SavegameMenu_Back() {
  ShowPanel(SavegameMenu_, false);
  ShowPanel(MainMenu_, true);
  Click();
}

// --- Mode selection ---

void MainMenu::SelectMenu_StandardMode() {
  // Mode choices write all three flags together, so nothing remains from an earlier choice.
  // Standard mode clears them all; the VR modes set `useVR` and at most one of the two input
  // flags.
  if (Settings* s = Settings_.get()) {
    s->useVR = false;
    s->useController = false;
    s->useVRTouch = false;
  }
  ShowPanel(SelectMenu_, false);
  if (GameObject* err = Child(SelectMenu_, "Error")) err->SetActive(false);
  EnterOptions();
  Click();
}

void MainMenu::SelectMenu_VRMode() {
  // Without a gyroscope the selection stays open and shows its error. From there the player can go
  // back or continue with SelectMenu_VRModeManual, which skips this test.
  if (engine().System<InputSystem>().gyroscopeAvailable()) {
    ShowPanel(SelectMenu_, false);
    ShowPanel(VRMenu_, true);
  } else if (GameObject* err = Child(SelectMenu_, "Error")) {
    err->SetActive(true);
  }
  Click();
}

void MainMenu::SelectMenu_VRModeManual() {
  ShowPanel(SelectMenu_, false);
  // The error is a child of this panel and keeps its own active flag, so it would appear again the
  // next time the panel is shown.
  if (GameObject* err = Child(SelectMenu_, "Error")) err->SetActive(false);
  ShowPanel(VRMenu_, true);
  Click();
}

void MainMenu::SelectMenu_ErrorBack() {
  if (GameObject* err = Child(SelectMenu_, "Error")) err->SetActive(false);
  Click();
}

void MainMenu::SelectMenu_Back() {
  ShowPanel(SelectMenu_, false);
  ShowPanel(MainMenu_, true);
  Click();
}

void MainMenu::VRMenu_NoInput() {
  if (Settings* s = Settings_.get()) {
    // VR without an input device: both input flags are off.
    s->useVR = true;
    s->useController = false;
    s->useVRTouch = false;
  }
  ShowPanel(VRMenu_, false);
  EnterOptions();
  Click();
}

void MainMenu::VRMenu_ButtonInput() {
  if (Settings* s = Settings_.get()) {
    // VR with button input: `useVRTouch` is set and the controller flag cleared.
    s->useVR = true;
    s->useController = false;
    s->useVRTouch = true;
  }
  ShowPanel(VRMenu_, false);
  EnterOptions();
  Click();
}

void MainMenu::VRMenu_GamepadInput() {
  ShowPanel(VRMenu_, false);
  ShowPanel(GamepadMenu_, true);
  // Learning starts after the panel is shown. The mode flags are not written until
  // GamepadMenu_Done, so leaving with GamepadMenu_Back keeps the earlier mode.
  if (GameObject* panel = GamepadMenu_.get())
    if (Gamepad* g = panel->GetComponent<Gamepad>()) g->StartConfig();
  Click();
}

void MainMenu::VRMenu_Back() {
  ShowPanel(VRMenu_, false);
  ShowPanel(SelectMenu_, true);
  Click();
}

void MainMenu::GamepadMenu_Done() {
  if (Settings* s = Settings_.get()) {
    s->useVR = true;
    s->useController = true;
    s->useVRTouch = false;
  }
  ShowPanel(GamepadMenu_, false);
  EnterOptions();
  Click();
}

void MainMenu::GamepadMenu_Back() {
  ShowPanel(GamepadMenu_, false);
  ShowPanel(VRMenu_, true);
  Click();
}

void MainMenu::ShowGDPRDialogue() {
  // Opens over the current panel, which is not hidden. While it is shown, Back uses up the press
  // without doing anything.
  ShowPanel(GDPRConsent_, true);
  Click();
}

void MainMenu::MainMenu_Brightness() {
  ShowPanel(SettingsMenu_, false);
  ShowPanel(BrightnessMenu_, true);
  // Recorded so that BrightnessMenu_Done returns to the settings; Start records the start panel
  // instead.
  brightnessFrom_ = SettingsMenu_;
  Click();
}

void MainMenu::BrightnessMenu_Done() {
  ShowPanel(BrightnessMenu_, false);
  // Falls back to the start panel when no opener was recorded or it no longer exists.
  ShowPanel(brightnessFrom_ ? brightnessFrom_ : MainMenu_, true);
  Click();
}

void MainMenu::MainMenu_Controls() {
  ShowPanel(SettingsMenu_, false);
  ShowPanel(ControlsMenu_, true);
  Click();
}

void MainMenu::ControlsMenu_Back() {
  ShowPanel(ControlsMenu_, false);
  ShowPanel(SettingsMenu_, true);
  Click();
}

void MainMenu::MainMenu_SoundView() {
  ShowPanel(SettingsMenu_, false);
  ShowPanel(SoundViewMenu_, true);
  Click();
}

void MainMenu::SoundViewMenu_Back() {
  ShowPanel(SoundViewMenu_, false);
  ShowPanel(SettingsMenu_, true);
  Click();
}

// --- Going back (Escape, the gamepad's back button) ---

bool MainMenu::Back() {
  if (PanelShown(LoadingScreen2_)) return true;  // nothing to go back to, and no quitting now
  if (PanelShown(GDPRConsent_)) return true;     // the consent is answered with its own buttons
  // The first match wins, so things lying on a panel are tested before the panel itself: with the
  // delete question open, one press closes the question and the next leaves the save panel. The
  // test is activeInHierarchy because a child can keep its own active flag while its panel is
  // hidden.
  if (GameObject* c = Child(SavegameMenu_, "ConfirmDelete"); c && c->activeInHierarchy()) {
    SavegameMenu_DeleteNo();
  } else if (GameObject* err = Child(SelectMenu_, "Error"); err && err->activeInHierarchy()) {
    SelectMenu_ErrorBack();
  } else if (PanelShown(BrightnessMenu_)) {
    // Going back counts as finishing: the panel's own Done stores the values. Without that
    // component the menu just closes the panel.
    if (BrightnessPanel* b = BrightnessMenu_->GetComponent<BrightnessPanel>())
      b->Done();
    else
      BrightnessMenu_Done();
  } else if (PanelShown(ControlsMenu_)) {
    ControlsPanel* c = ControlsMenu_->GetComponent<ControlsPanel>();
    // While a binding waits for a key, the first press ends the wait and the panel stays; a second
    // press leaves it.
    if (!c || !c->CancelListen()) ControlsMenu_Back();
  } else if (PanelShown(SoundViewMenu_)) {
    SoundViewMenu_Back();
  } else if (PanelShown(SettingsMenu_)) {
    SettingsMenu_Back();
  } else if (PanelShown(OptionsMenu_)) {
    OptionsMenu_Back();
  } else if (PanelShown(SavegameMenu_)) {
    SavegameMenu_Back();
  } else if (PanelShown(GamepadMenu_)) {
    GamepadMenu_Back();
  } else if (PanelShown(VRMenu_)) {
    VRMenu_Back();
  } else if (PanelShown(SelectMenu_)) {
    SelectMenu_Back();
  } else {
    // On the start panel the press is not used, and Update then leaves the back key untaken.
    return false;
  }
  return true;
}

bool MainMenu::LearningPad() const {
  const GameObject* panel = GamepadMenu_.get();
  // The step counts only while the panel is shown, so one left above 0 by an interrupted
  // configuration does not block the menu.
  const Gamepad* g = panel && PanelShown(GamepadMenu_) ? panel->GetComponent<Gamepad>() : nullptr;
  return g && g->step > 0;
}

void MainMenu::Update() {
  const InputSystem& in = engine().System<InputSystem>();
  // While the gamepad screen learns, the pad's buttons are its answers: neither a press of the
  // focused button nor a way back. Escape still goes back.
  const bool learning = LearningPad();
  // Set anew in every update, so navigation returns by itself in the first frame after learning
  // ends.
  if (MenuNavigator* n = GetComponent<MenuNavigator>()) n->SetEnabled(!learning);
  const bool back = learning ? in.GetKeyDown(KeyCode::Escape) : in.GetButtonDown("Cancel");
  // Back has to run first: the key is taken only when it reports that the press did something
  // here.
  if (back && Back()) {
    if (Settings* s = Settings_.get()) s->TakeBackKey();
  }
}

// --- Starting the game ---

void MainMenu::LoadGame() {
  Settings* s = Settings_.get();
  // A new game begins at stage 0, while a continued slot keeps its stage. This is settled before
  // SceneToPlay is given the settings.
  if (s && !s->loadNextStage) s->actStage = 0;
  StartRoutine(LoadYourAsyncScene(
      SaveSlotButtons::SceneToPlay(engine().System<SaveSerializer>().store(), s, newGameScene)));
}

// The name is passed by value so that the coroutine owns a copy; a reference to the temporary made
// in LoadGame would dangle after the first wait.
Routine MainMenu::LoadYourAsyncScene(std::string sceneName) {
  ShowPanel(GamepadMenu_, false);
  ShowPanel(SelectMenu_, false);
  ShowPanel(VRMenu_, false);
  ShowPanel(MainMenu_, false);
  ShowPanel(OptionsMenu_, false);
  ShowPanel(LoadingScreen2_, true);
  // Cleared because a failed load returns to the menu, and a second attempt would otherwise begin
  // with the old progress.
  if (UiImage* bar = ProgressBar_.get()) bar->fillAmount = 0;
  SetText(ProgressText_.get(), "0%");
  // Begins the transition together with the camera move below; the failure branch at the end
  // reverses both.
  if (FadeToImage* panel = Panel_.get()) panel->setMinAlpha();
  CrossFadeCamera("MenuGoToMap", 0.3f);
  co_await Wait(0.1f);
  // Adverts are requested here for VR games only, and the extra second passes before the
  // transition continues.
  if (AdService* ads = AdService_.get(); ads && Settings_ && Settings_->useVR) {
    ads->ForceInterstitial();
    co_await Wait(1.0f);
  }
  if (CamAnimator_) {
    // The load waits until the camera has arrived at the map. The animator is fetched again at
    // each check, so the wait also ends if the camera is destroyed meanwhile.
    co_await WaitUntil([this] {
      const Animator* cam = CamAnimator_.get();
      return !cam || cam->GetCurrentAnimatorStateInfo(0).IsName("MenuMapIdle");
    });
  }
  // The handle is kept because a failed load has to stop this fade.
  fadeOut_ = StartRoutine(FadeAudioListener(false, 1.0f));
  if (GameObject* map = engine().Find("MapStart")) {
    if (FadeTo* f = map->GetComponent<FadeTo>()) f->setMaxAlpha();
  }
  log::Info("MainMenu: loading {}", sceneName);
  loading_ = engine().scenes().LoadSceneAsync(sceneName);
  // Runs once per frame until the load ends, whether it succeeded or failed. A progress of 0.456
  // is shown as "46%", since lround rounds to the nearest whole number.
  while (!loading_->isDone()) {
    const float p = loading_->progress();
    if (UiImage* bar = ProgressBar_.get()) bar->fillAmount = p;
    SetText(ProgressText_.get(), fmt::format("{}%", static_cast<int>(std::lround(p * 100.0f))));
    co_await NextFrame();
  }
  // Tested after the loop because a failed load also counts as done. On success nothing more is
  // done here.
  if (loading_->failed()) {
    // The menu is still here: give the player back a menu to choose from, and the sound.
    log::Error("MainMenu: \"{}\" could not be loaded", sceneName);
    ShowPanel(LoadingScreen2_, false);
    ShowPanel(MainMenu_, true);
    if (FadeToImage* panel = Panel_.get()) panel->setMaxAlpha();
    CrossFadeCamera("MenuIdle", 0.08f);
    // The fade-out begun for the load would take the sound away again.
    StopRoutine(fadeOut_);
    // Set after the fade is stopped and without a new fade, so the sound is back at full volume at
    // once.
    engine().System<AudioSystem>().SetListenerVolume(1.0f);
  }
}

Routine MainMenu::FadeAudioListener(bool enable, float myTime) {
  // Start uses this to raise the volume to 1 and the load to lower it to 0; the fade runs once the
  // returned routine is passed to StartRoutine.
  return ListenerFade::Run(engine(), enable ? 1.0f : 0.0f, myTime);
}

}  // namespace hush
