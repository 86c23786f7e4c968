/*
 * Runs the in-game panels (pause, death, game end, settings and sub-panels) that share one canvas.
 * Opening goes through Open, which holds the time scale, hides the touch controls and records the
 * panel in ActiveMenu_; settings and sub-panels hide that panel and bring it back when they close.
 * Continuing, restarting, retrying and exiting release the hold, and OnDestroy does so for any
 * other way out. Update turns the Cancel button into Back, which closes the innermost panel or
 * opens the pause menu.
 */
#include "menus/TouchMenu.h"

#include <fmt/format.h>

#include <cmath>

#include "core/SaveSlots.h"
#include "core/SaveTypeGame.h"
#include "core/SaveTypePlayer.h"
#include "core/Settings.h"
#include "menus/AdService.h"
#include "menus/BrightnessPanel.h"
#include "menus/ControlsPanel.h"
#include "menus/MenuTexts.h"
#include "menus/Panels.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/InputSystem.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/save/SaveSerializer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "player/Player.h"
#include "player/TouchControls.h"

namespace hush {
namespace {

// The option number of sensitivity in ShowDescription. UpdateDetailsText handles it before
// MenuTexts is consulted, because MenuTexts numbers its options for another menu.
constexpr int kSensitivity = 2;

void SetText(const Ref<Text>& t, const std::string& s) {
  if (Text* x = t.get()) x->text = s;
}

}  // namespace

// The registered names are strings separate from the members, so renaming a member leaves its
// field name as it was. State that matters only while running, such as applying_, openedFrame_ and
// subMenuFrom_, is not registered.
void TouchMenu::Reflect(TypeBuilder<TouchMenu>& t) {
  t.Field("_Canvas", &TouchMenu::Canvas_)
      .Field("_PauseMenu", &TouchMenu::PauseMenu_)
      .Field("_DeathMenu", &TouchMenu::DeathMenu_)
      .Field("_GameEndMenu", &TouchMenu::GameEndMenu_)
      .Field("_LoadingMenu", &TouchMenu::LoadingMenu_)
      .Field("_TouchControls", &TouchMenu::TouchControls_)
      .Field("_AudioSource", &TouchMenu::AudioSource_)
      .Field("_ClickSound", &TouchMenu::ClickSound_)
      .Field("_Points1", &TouchMenu::Points1_)
      .Field("_Points2", &TouchMenu::Points2_)
      .Field("_Points3", &TouchMenu::Points3_)
      .Field("_Points4", &TouchMenu::Points4_)
      .Field("_Points5", &TouchMenu::Points5_)
      .Field("mainMenuScene", &TouchMenu::mainMenuScene)
      .Field("newGameScene", &TouchMenu::newGameScene)
      .Field("_Settings", &TouchMenu::Settings_)
      .Field("_AdService", &TouchMenu::AdService_)
      .Field("_GDPRConsent", &TouchMenu::GDPRConsent_)
      .Field("_playr", &TouchMenu::playr_)
      .Field("_ActiveMenu", &TouchMenu::ActiveMenu_)
      .Field("_ActualSettingsMenu", &TouchMenu::ActualSettingsMenu_)
      .Field("_GraphicsPoints", &TouchMenu::GraphicsPoints_)
      .Field("_DifficultyPoints", &TouchMenu::DifficultyPoints_)
      .Field("_ActualSensitivitySlider", &TouchMenu::ActualSensitivitySlider_)
      .Field("_DetailsHeadlineText", &TouchMenu::DetailsHeadlineText_)
      .Field("_DetailsField1Text", &TouchMenu::DetailsField1Text_)
      .Field("_DetailsField2Text", &TouchMenu::DetailsField2Text_)
      .Field("_lastClickedOption", &TouchMenu::lastClickedOption_)
      .Field("_Sensitivity", &TouchMenu::Sensitivity_)
      .Field("_SubMenu", &TouchMenu::SubMenu_)
      .Plays<TouchMenuRole>();
  t.Method("LoadPauseMenu", &TouchMenu::LoadPauseMenu)
      .Method("LoadDeathMenu", &TouchMenu::LoadDeathMenu)
      .Method("LoadGameEndMenu", &TouchMenu::LoadGameEndMenu)
      .Method("LoadSettingsMenu", &TouchMenu::LoadSettingsMenu)
      .Method("ExitSettingsMenu", &TouchMenu::ExitSettingsMenu)
      .Method("SettingsMenu_GraphicsLeft", &TouchMenu::SettingsMenu_GraphicsLeft)
      .Method("SettingsMenu_GraphicsRight", &TouchMenu::SettingsMenu_GraphicsRight)
      .Method("SettingsMenu_DifficultyLeft", &TouchMenu::SettingsMenu_DifficultyLeft)
      .Method("SettingsMenu_DifficultyRight", &TouchMenu::SettingsMenu_DifficultyRight)
      .Method("UpdateSensitivity", &TouchMenu::UpdateSensitivity)
      .Method("SettingsMenu_ClickSensitivity", &TouchMenu::SettingsMenu_ClickSensitivity)
      .Method("SettingsMenu_ClickDifficulty", &TouchMenu::SettingsMenu_ClickDifficulty)
      .Method("SettingsMenu_ClickGraphics", &TouchMenu::SettingsMenu_ClickGraphics)
      .Method("ShowDescription", &TouchMenu::ShowDescription)
      .Method("ShowGDPRDialogue", &TouchMenu::ShowGDPRDialogue)
      .Method("ContinueGame", &TouchMenu::ContinueGame)
      .Method("ExitGame", &TouchMenu::ExitGame)
      .Method("RestartGame", &TouchMenu::RestartGame)
      .Method("RetryGame", &TouchMenu::RetryGame)
      .Method("LoadSubMenu", &TouchMenu::LoadSubMenu)
      .Method("ExitSubMenu", &TouchMenu::ExitSubMenu)
      .Method("Back", &TouchMenu::Back);
}

// When Settings is found, its object replaces the settings, advert and consent references held so
// far; otherwise they stay as they are. The touch controls are looked up only if none are set.
void TouchMenu::Start() {
  Engine& e = engine();
  if (Settings* s = Settings::Find(e)) {
    Settings_ = s;
    AdService_ = s->GetComponent<AdService>();
    GDPRConsent_ = s->gameObject().Find("Canvas");
  }
  BrightnessPanel::ApplyStored(e);
  playr_ = GetComponentInParent<Player>(true);
  if (!TouchControls_ && playr_)
    TouchControls_ = playr_->gameObject().Find("Interface/TouchControls");
  // The headset and phone-VR modes pause through the VR pause menu.
  if (GameObject* hud = gameObject().Find("HUD"); hud && Settings_ && Settings_->useVR)
    hud->SetActive(false);
}

void TouchMenu::OnDestroy() {
  // A level left while a panel is open must not leave the next scene frozen.
  engine().clock().ReleaseTimeScale(this);
}

void TouchMenu::Click() {
  if (AudioSource* s = AudioSource_.get()) s->PlayOneShot(ClickSound_);
}

// Tests the canvas and not a panel, so it is true for the death and game end menus as well as for
// pause.
bool TouchMenu::isOpen() const {
  return PanelShown(Canvas_);
}

void TouchMenu::Open(const Ref<GameObject>& panel) {
  // Update compares this frame number with the current one, so the key press that opened the menu
  // does not close it again in the same frame.
  openedFrame_ = engine().clock().frameCount();
  // The hold is registered under this object, and ReleaseTimeScale(this) is its counterpart. Each
  // path that resumes or leaves the game has to call it.
  engine().clock().HoldTimeScale(this, kPausedTimeScale);
  ShowPanel(Canvas_, true);
  ShowPanel(panel, true);
  // Settings and sub-panels return to the panel stored here, and ExitGame hides it.
  ActiveMenu_ = panel;
  ShowPanel(TouchControls_, false);
  // The pointer is needed for the buttons.
  engine().System<InputSystem>().SetCursorLocked(false);
  Click();
}

void TouchMenu::LoadPauseMenu() {
  Open(PauseMenu_);
}

void TouchMenu::LoadDeathMenu() {
  Open(DeathMenu_);
  if (AdService* ads = AdService_.get()) ads->showInterstitial();
}

void TouchMenu::LoadGameEndMenu() {
  Open(GameEndMenu_);
}

// Looks up the rows of whichever settings panel is passed in, so one menu can serve different
// panels. A missing child becomes a null reference, which the drawing code skips. ActiveMenu_ is
// hidden but stays recorded, because ApplySettings shows it again at the end.
void TouchMenu::LoadSettingsMenu(GameObject* SettingsMenuObject_) {
  if (!SettingsMenuObject_) return;
  ActualSettingsMenu_ = SettingsMenuObject_;
  SettingsMenuObject_->SetActive(true);
  ShowPanel(ActiveMenu_, false);
  GameObject* buttons = SettingsMenuObject_->Find("Buttons");
  auto find = [buttons](const char* path) { return buttons ? buttons->Find(path) : nullptr; };
  auto image = [&](const char* path) -> UiImage* {
    GameObject* o = find(path);
    return o ? o->GetComponent<UiImage>() : nullptr;
  };
  auto text = [&](const char* path) -> Text* {
    GameObject* o = find(path);
    return o ? o->GetComponent<Text>() : nullptr;
  };
  GraphicsPoints_ = image("GraphicsPanel/GraphicsPoints");
  DifficultyPoints_ = image("DifficultyPanel/DifficultyPoints");
  graphicsValue_ = text("GraphicsPanel/Value");
  difficultyValue_ = text("DifficultyPanel/Value");
  GameObject* slider = find("Sensitivity/Slider");
  ActualSensitivitySlider_ = slider ? slider->GetComponent<Slider>() : nullptr;
  DetailsHeadlineText_ = text("Details/DetailsHeadline");
  DetailsField1Text_ = text("Details/DetailsField1");
  DetailsField2Text_ = text("Details/DetailsField2");
  lastClickedOption_ = 0;
  UpdateDetailsText();
  UpdatePoints();
  if (GameObject* s = find("Sensitivity")) s->SetActive(true);
  Click();
}

void TouchMenu::ExitSettingsMenu() {
  ShowPanel(ActualSettingsMenu_, false);
  // Levels are saved as soon as the panel closes; applying the graphics waits for the routine
  // below.
  if (Settings* s = Settings_.get()) s->SaveSettings();
  Click();
  StartRoutine(ApplySettings());
}

Routine TouchMenu::ApplySettings() {
  // While this is set, Back swallows the press and OnApplicationPause opens nothing, so no panel
  // changes under the running routine. It is cleared only after the active menu is back.
  applying_ = true;
  ShowPanel(LoadingMenu_, true);
  // Five frames' ends, so the loading panel is on screen before the work below.
  for (int i = 0; i < 5; ++i) co_await EndOfFrame();
  if (Settings* s = Settings_.get()) s->UpdateGraphics();
  UpdateSensitivity();
  co_await Wait(7e-6f);
  ShowPanel(LoadingMenu_, false);
  ShowPanel(ActiveMenu_, true);
  applying_ = false;
}

// Picks the sprite by the level's value, counted from 0: value 2 shows Points3_. Without settings
// the value is -1 and the image keeps its sprite, as it does for a value outside the bounds or a
// level with more than the five sprites there are.
void TouchMenu::SetPoints(UiImage* image, SettingLevel level) {
  const std::string* sprites[] = {&Points1_, &Points2_, &Points3_, &Points4_, &Points5_};
  const int value = Settings_ ? Settings_->Level(level) : -1;
  const int count = Settings::Bounds(level).count();
  if (image && value >= 0 && value < count && count <= 5) image->sprite = *sprites[value];
}

void TouchMenu::UpdatePoints() {
  if (const Settings* s = Settings_.get()) {
    SetPoints(GraphicsPoints_.get(), SettingLevel::Graphics);
    SetPoints(DifficultyPoints_.get(), SettingLevel::Difficulty);
    MenuTexts::ShowValue(graphicsValue_.get(), MenuTexts::kGraphics, s->graphics);
    MenuTexts::ShowValue(difficultyValue_.get(), MenuTexts::kDifficulty, s->difficulty);
  }
}

// The step comes first, so the points and the description are drawn from the new value. Without
// settings nothing moves, but the description and the click still follow.
void TouchMenu::StepLevel(SettingLevel level, int by) {
  if (Settings* s = Settings_.get()) s->Step(level, by);
  UpdatePoints();
  ShowDescription(MenuTexts::For(level));
  Click();
}

void TouchMenu::SettingsMenu_GraphicsLeft() {
  StepLevel(SettingLevel::Graphics, -1);
}

void TouchMenu::SettingsMenu_GraphicsRight() {
  StepLevel(SettingLevel::Graphics, +1);
}

void TouchMenu::SettingsMenu_DifficultyLeft() {
  StepLevel(SettingLevel::Difficulty, -1);
}

void TouchMenu::SettingsMenu_DifficultyRight() {
  StepLevel(SettingLevel::Difficulty, +1);
}

// Rounds the slider to hundredths and passes the result to the player's touch controls. The
// rounding takes 0.126 to 0.13, and the exact half 0.125 becomes 12.5, then 12, giving 0.12. With
// no slider the last Sensitivity_ is sent. ApplySettings calls this too, so closing the settings
// applies the slider even if it was never moved.
void TouchMenu::UpdateSensitivity() {
  if (const Slider* slider = ActualSensitivitySlider_.get()) {
    // nearbyint rounds halves to the even neighbour (the default rounding mode).
    Sensitivity_ =
        static_cast<float>(std::nearbyint(static_cast<double>(slider->value) * 100.0) / 100.0);
  }
  if (Player* p = playr_.get()) {
    if (TouchControls* tc = p->GetComponentInChildren<TouchControls>(true))
      tc->SetTouchPadSpeed(Sensitivity_);
  }
  ShowDescription(kSensitivity);
}

void TouchMenu::SettingsMenu_ClickSensitivity() {
  ShowDescription(kSensitivity);
  Click();
}

void TouchMenu::SettingsMenu_ClickDifficulty() {
  ShowDescription(MenuTexts::kDifficulty);
  Click();
}

void TouchMenu::SettingsMenu_ClickGraphics() {
  ShowDescription(MenuTexts::kGraphics);
  Click();
}

void TouchMenu::ShowDescription(int option) {
  lastClickedOption_ = option;
  UpdateDetailsText();
}

void TouchMenu::UpdateDetailsText() {
  if (lastClickedOption_ == kSensitivity) {
    SetText(DetailsHeadlineText_, "sensitivity");
    SetText(DetailsField1Text_, fmt::format("{}", Sensitivity_));
    SetText(DetailsField2Text_, "");
    return;
  }
  // Stays -1 when there are no settings or the option is neither difficulty nor graphics.
  int value = -1;
  if (const Settings* s = Settings_.get()) {
    if (lastClickedOption_ == MenuTexts::kDifficulty) value = s->difficulty;
    if (lastClickedOption_ == MenuTexts::kGraphics) value = s->graphics;
  }
  // The phone main menu's numbering, where 2 is the world size, does not apply here.
  const MenuDetails d = lastClickedOption_ == MenuTexts::kWorldSize
                            ? MenuDetails{}
                            : MenuTexts::Details(lastClickedOption_, value);
  SetText(DetailsHeadlineText_, d.headline);
  SetText(DetailsField1Text_, d.field1);
  SetText(DetailsField2Text_, d.field2);
}

void TouchMenu::ShowGDPRDialogue() {
  ShowPanel(GDPRConsent_, true);
  Click();
}

// Undoes Open for the pause panel only. ActiveMenu_ keeps pointing to it, which does no harm
// because Open sets it anew.
void TouchMenu::ContinueGame() {
  ShowPanel(PauseMenu_, false);
  ShowPanel(Canvas_, false);
  ShowPanel(TouchControls_, true);
  Click();
  engine().clock().ReleaseTimeScale(this);
}

// Shared last step of exit, restart and retry. The callers release the time scale before it, so
// the hold is gone when the load is requested.
void TouchMenu::Leave(const std::string& scene) {
  ShowPanel(LoadingMenu_, true);
  engine().scenes().LoadScene(scene);
}

void TouchMenu::ExitGame() {
  engine().clock().ReleaseTimeScale(this);
  Click();
  if (Player* p = playr_.get()) p->CloseEyes();
  ShowPanel(ActiveMenu_, false);
  Leave(mainMenuScene);
}

void TouchMenu::RestartGame() {
  ShowPanel(PauseMenu_, false);
  if (Settings* s = Settings_.get()) {
    // Clearing this makes the game start afresh instead of continuing the save. The chosen slot
    // stays the same and its save is not deleted here.
    s->loadNextStage = false;
    s->actStage = 0;
  }
  Click();
  engine().clock().ReleaseTimeScale(this);
  Leave(newGameScene);
}

// Replays from the current slot's save when it loads, otherwise from the new game scene. The two
// results are separate: a save that loads but names no scene still sets loadNextStage, yet
// newGameScene is the one loaded.
void TouchMenu::RetryGame() {
  ShowPanel(DeathMenu_, false);
  Click();
  engine().clock().ReleaseTimeScale(this);
  std::string scene = newGameScene;
  if (Settings* s = Settings_.get()) {
    // The same save that the level's manager will continue.
    SaveTypeGame header;
    SaveTypePlayer player;
    const bool found = SaveSlots::Read(engine().System<SaveSerializer>().store(), s->SavegameSlot_,
                                       header, player) == SaveSlots::Found::Loaded;
    s->loadNextStage = found;
    if (found && !header.Scene_.empty()) scene = header.Scene_;
  }
  Leave(scene);
}

void TouchMenu::LoadSubMenu(GameObject* panel) {
  if (!panel) return;
  SubMenu_ = panel;
  // Opened from the settings panel it goes back there, so that panel's closing applies them.
  subMenuFrom_ = PanelShown(ActualSettingsMenu_) ? ActualSettingsMenu_ : ActiveMenu_;
  ShowPanel(ActiveMenu_, false);
  ShowPanel(ActualSettingsMenu_, false);
  panel->SetActive(true);
  Click();
}

void TouchMenu::ExitSubMenu() {
  ShowPanel(SubMenu_, false);
  SubMenu_ = nullptr;
  // Falls back to the active menu when no origin is recorded, for instance if this runs twice in a
  // row.
  ShowPanel(subMenuFrom_ ? subMenuFrom_ : ActiveMenu_, true);
  subMenuFrom_ = nullptr;
  Click();
}

// Tests run from the innermost panel outwards, because a sub-panel may have been opened from
// settings, and settings from pause. One press closes one layer. The result is true on every path,
// including those where nothing closes, so Update counts the press as used.
bool TouchMenu::Back() {
  // While settings are applied, a scene loads or the consent dialogue shows, the press is
  // swallowed.
  if (applying_ || PanelShown(LoadingMenu_) || PanelShown(GDPRConsent_)) return true;
  if (PanelShown(SubMenu_)) {
    GameObject* sub = SubMenu_.get();
    // When CancelListen returns true it has used up this press, so the panel itself stays open
    // until the next one.
    if (ControlsPanel* c = sub->GetComponent<ControlsPanel>(); c && c->CancelListen()) return true;
    if (BrightnessPanel* b = sub->GetComponent<BrightnessPanel>())
      b->Done();  // its onDone closes it
    else
      ExitSubMenu();
  } else if (PanelShown(ActualSettingsMenu_)) {
    ExitSettingsMenu();
  } else if (PanelShown(PauseMenu_)) {
    ContinueGame();
  } else if (isOpen()) {
    // Death and game end: they are left through their own buttons.
  } else {
    LoadPauseMenu();
  }
  return true;
}

void TouchMenu::OnApplicationPause(bool paused) {
  // An open menu is left as it is: calling LoadPauseMenu over the death menu would show both
  // panels and make pause the active one.
  if (!paused || isOpen() || applying_ || (Settings_ && Settings_->useVR)) return;
  LoadPauseMenu();
}

void TouchMenu::Update() {
  if (Settings_ && Settings_->useVR) return;  // the VR pause menu serves those modes
  const InputSystem& in = engine().System<InputSystem>();
  if (!in.GetButtonDown("Cancel")) return;
  // In play the pad's east button is the run button: it must not pause (start does that).
  if (!isOpen() && in.GetKeyDown(KeyCode::JoystickButton1)) return;
  // Opened by this very key press (the touch controls' pause key comes first): it stays open.
  const bool openedNow = openedFrame_ == engine().clock().frameCount();
  // If the menu opened in frame 500 and this runs in frame 500, Back is skipped by the short
  // circuit; from frame 501 a new press reaches it. In both cases the key is reported to Settings
  // as taken.
  if (openedNow || Back()) {
    if (Settings* s = Settings_.get()) s->TakeBackKey();
  }
}

}  // namespace hush
