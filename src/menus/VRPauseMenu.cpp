/*
 * Runs the VR pause panels: Start finds the parts once, then LateUpdate moves the menu to the
 * player and, outside headset mode, turns it with the camera while it is closed. Action toggles
 * between opening and continuing according to Active_. Opening holds the engine's time scale in
 * this object's name and notifies the interaction controller; continuing and exiting both undo
 * these two steps. The arrow methods step a setting and refresh its text, and going back from the
 * settings panel saves them and updates the graphics.
 */
#include "menus/VRPauseMenu.h"

#include "core/Settings.h"
#include "interaction/Interactions.h"
#include "menus/MenuTexts.h"
#include "menus/ScreenFade.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ListenerFade.h"
#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"
#include "platform/vr/VrRuntime.h"
#include "player/Player.h"

namespace hush {

void VRPauseMenu::Reflect(TypeBuilder<VRPauseMenu>& t) {
  t.Field("_VRPauseMenu", &VRPauseMenu::VRPauseMenu_)
      .Field("_PauseMenu", &VRPauseMenu::PauseMenu_)
      .Field("_PauseBtn", &VRPauseMenu::PauseBtn_)
      .Field("_SettingsMenu", &VRPauseMenu::SettingsMenu_)
      .Field("_GraphicsText", &VRPauseMenu::GraphicsText_)
      .Field("_DifficultyText", &VRPauseMenu::DifficultyText_)
      .Field("_Interactions", &VRPauseMenu::Interactions_)
      .Field("_PlayerTransform", &VRPauseMenu::PlayerTransform_)
      .Field("_Player", &VRPauseMenu::Player_)
      .Field("_Active", &VRPauseMenu::Active_)
      .Field("_Init", &VRPauseMenu::Init_)
      .Field("_Settings", &VRPauseMenu::Settings_)
      .Field("_SfxSource", &VRPauseMenu::SfxSource_)
      .Field("_ClickSound", &VRPauseMenu::ClickSound_)
      .Field("_OculusMode", &VRPauseMenu::OculusMode_)
      .Field("_OVRScreenFade", &VRPauseMenu::OVRScreenFade_)
      .Field("headsetMenuScene", &VRPauseMenu::headsetMenuScene);
  // StepLevel is not registered because it takes arguments; the four arrow methods are, each
  // fixing one setting and one direction.
  t.Method("Action", &VRPauseMenu::Action)
      .Method("LoadPauseMenu", &VRPauseMenu::LoadPauseMenu)
      .Method("PauseMenu_Continue", &VRPauseMenu::PauseMenu_Continue)
      .Method("PauseMenu_Settings", &VRPauseMenu::PauseMenu_Settings)
      .Method("SettingsMenu_Back", &VRPauseMenu::SettingsMenu_Back)
      .Method("SettingsMenu_GraphicsLeft", &VRPauseMenu::SettingsMenu_GraphicsLeft)
      .Method("SettingsMenu_GraphicsRight", &VRPauseMenu::SettingsMenu_GraphicsRight)
      .Method("SettingsMenu_DifficultyLeft", &VRPauseMenu::SettingsMenu_DifficultyLeft)
      .Method("SettingsMenu_DifficultyRight", &VRPauseMenu::SettingsMenu_DifficultyRight)
      .Method("PauseMenu_ExitGame", &VRPauseMenu::PauseMenu_ExitGame);
}

// LateUpdate does nothing until Init_ is set on the last line, so both early returns leave the
// menu inert: one destroys the object in the headset menu scene, the other switches it off when VR
// is not in use.
void VRPauseMenu::Start() {
  Engine& e = engine();
  if (e.scenes().activeSceneName() == "Oculus_MainMenu") {
    Destroy(&gameObject());
    return;
  }
  Settings_ = Settings::Find(e);
  if (!Settings_ || !Settings_->useVR) {
    // The flat modes pause through the touch menu.
    gameObject().SetActive(false);
    return;
  }
  // The interaction controller among the descendants of the menu's grandparent.
  GameObject* parent = gameObject().parent();
  // This search must run before SetParent(nullptr) below, which cuts the menu off from these
  // ancestors. Without a grandparent the parent is searched instead; without either, Interactions_
  // is not assigned here.
  GameObject* grand = parent ? parent->parent() : nullptr;
  if (GameObject* base = grand ? grand : parent)
    Interactions_ = base->GetComponentInChildren<Interactions>(true);
  VRPauseMenu_ = gameObject().Find("VRPauseMenu");
  PauseMenu_ = gameObject().Find("VRPauseMenu/PauseMenu");
  SettingsMenu_ = gameObject().Find("VRPauseMenu/SettingsMenu");
  PauseBtn_ = gameObject().Find("PauseButton");
  if (GameObject* s = SettingsMenu_.get()) {
    if (GameObject* g = s->Find("GraphicsPanel/GraphicsText"))
      GraphicsText_ = g->GetComponent<Text>();
    if (GameObject* d = s->Find("DifficultyPanel/DifficultyText"))
      DifficultyText_ = d->GetComponent<Text>();
  }
  SfxSource_ = GetComponent<AudioSource>();
  if (GameObject* p = e.FindWithTag("Playr")) {
    PlayerTransform_ = p;
    Player_ = p->GetComponent<Player>();
    OVRScreenFade_ = p->GetComponentInChildren<ScreenFade>(true);
  }
  // Stands free from now on and is placed every frame.
  gameObject().SetParent(nullptr, true);
  // In headset mode LateUpdate polls the controller's Back button, so the gaze button is hidden.
  if (Settings_ && Settings_->OculusVR) {
    if (GameObject* b = PauseBtn_.get()) b->SetActive(false);
    OculusMode_ = true;
  }
  camera_ = e.FindWithTag("MainCamera");
  Init_ = true;
}

void VRPauseMenu::Click() {
  if (AudioSource* s = SfxSource_.get()) s->PlayOneShot(ClickSound_);
}

void VRPauseMenu::Action() {
  log::Info("VRPauseMenu:Action");
  // Both refusals block closing as well as opening. A null Interactions_ or OVRScreenFade_ refuses
  // nothing.
  if (const Interactions* i = Interactions_.get(); i && i->Watching_) return;
  if (const ScreenFade* f = OVRScreenFade_.get(); f && !f->isOpen) return;
  if (!Active_)
    LoadPauseMenu();
  else
    PauseMenu_Continue();
}

void VRPauseMenu::FaceYaw(float yaw) {
  transform().SetEulerAngles(Vec3(0, yaw, 0));
}

void VRPauseMenu::LoadPauseMenu() {
  Active_ = true;
  // LateUpdate does not turn the menu in headset mode, so it is turned to the camera's yaw once
  // here and then keeps that direction while the player looks around the panels.
  if (OculusMode_) {
    if (GameObject* cam = camera_.get()) FaceYaw(cam->transform().eulerAngles().y);
  }
  // The hold is keyed by this object, so every release has to pass the same pointer.
  engine().clock().HoldTimeScale(this, kPausedTimeScale);
  if (Interactions* i = Interactions_.get()) i->ModForPauseEnter();
  if (GameObject* m = VRPauseMenu_.get()) m->SetActive(true);
  if (GameObject* p = PauseMenu_.get()) p->SetActive(true);
  // The settings panel may still be showing from an earlier opening, so each opening starts again
  // at the pause panel.
  if (GameObject* s = SettingsMenu_.get()) s->SetActive(false);
  Click();
}

void VRPauseMenu::PauseMenu_Continue() {
  Active_ = false;
  if (GameObject* m = VRPauseMenu_.get()) m->SetActive(false);
  if (Interactions* i = Interactions_.get()) i->ModForPauseExit();
  engine().clock().ReleaseTimeScale(this);
  Click();
}

void VRPauseMenu::UpdateTexts() {
  if (const Settings* s = Settings_.get()) {
    // A level for which MenuTexts gives no text leaves the previous label in place.
    if (Text* g = GraphicsText_.get(); g && MenuTexts::VrGraphics(s->graphics, true))
      g->text = MenuTexts::VrGraphics(s->graphics, true);
    if (Text* d = DifficultyText_.get(); d && MenuTexts::VrDifficulty(s->difficulty))
      d->text = MenuTexts::VrDifficulty(s->difficulty);
  }
}

void VRPauseMenu::PauseMenu_Settings() {
  if (GameObject* p = PauseMenu_.get()) p->SetActive(false);
  if (GameObject* s = SettingsMenu_.get()) s->SetActive(true);
  UpdateTexts();
  Click();
}

// StepLevel calls neither of these two, so leaving the panel through this method is what saves the
// choices and updates the graphics.
void VRPauseMenu::SettingsMenu_Back() {
  if (Settings* s = Settings_.get()) {
    s->SaveSettings();
    s->UpdateGraphics();
  }
  if (GameObject* s = SettingsMenu_.get()) s->SetActive(false);
  if (GameObject* p = PauseMenu_.get()) p->SetActive(true);
  Click();
}

// The texts are read back from the settings after the step, so they show the level Settings kept,
// not the one asked for.
void VRPauseMenu::StepLevel(SettingLevel level, int by) {
  if (Settings* s = Settings_.get()) s->Step(level, by);
  UpdateTexts();
  Click();
}

void VRPauseMenu::SettingsMenu_GraphicsLeft() {
  StepLevel(SettingLevel::Graphics, -1);
}

void VRPauseMenu::SettingsMenu_GraphicsRight() {
  StepLevel(SettingLevel::Graphics, +1);
}

void VRPauseMenu::SettingsMenu_DifficultyLeft() {
  StepLevel(SettingLevel::Difficulty, -1);
}

void VRPauseMenu::SettingsMenu_DifficultyRight() {
  StepLevel(SettingLevel::Difficulty, +1);
}

void VRPauseMenu::PauseMenu_ExitGame() {
  Click();
  // The hold ends before either way out, so the routine's fade and wait run without this menu's
  // slowdown.
  engine().clock().ReleaseTimeScale(this);
  if (Interactions* i = Interactions_.get()) i->ModForPauseExit();
  if (Settings_ && Settings_->OculusVR)
    StartRoutine(ReturnToHeadsetMenu());
  else
    engine().Quit();
}

// The order matters: the eyes close and the listener fade finishes before loading starts, so the
// scene change comes after both.
Routine VRPauseMenu::ReturnToHeadsetMenu() {
  if (GameObject* p = PauseMenu_.get()) p->SetActive(false);
  if (Player* p = Player_.get()) p->CloseEyes();
  co_await ListenerFade::Run(engine(), 0.0f, 1.0f);
  co_await Wait(0.1f);
  // Kept in a member so that the operation stays alive across the frames the loop waits.
  loading_ = engine().scenes().LoadSceneAsync(headsetMenuScene);
  while (!loading_->isDone()) co_await NextFrame();
}

void VRPauseMenu::OnDestroy() {
  // A level left while the menu is open must not leave the next scene frozen.
  engine().clock().ReleaseTimeScale(this);
}

void VRPauseMenu::LateUpdate() {
  if (!Init_) return;
  if (OculusMode_) {
    // Only the change from released to held counts: a button held for 30 frames calls Action once,
    // and it must be let go before it works again.
    const bool back = engine().System<VrRuntime>().controller().back;
    if (back && !backHeld_) Action();
    backHeld_ = back;
  }
  // The position follows the player even while the menu is open; only the turning below stops.
  if (GameObject* p = PlayerTransform_.get()) transform().SetPosition(p->transform().position());
  if (!Active_ && !OculusMode_) {
    if (GameObject* cam = camera_.get()) {
      const Vec3 e = cam->transform().eulerAngles();
      // With kFollowPitch at 82, a pitch of 30 turns the menu to the camera's yaw, while 85 or a
      // negative pitch leaves it facing as it was.
      if (e.x >= 0.0f && e.x <= kFollowPitch) FaceYaw(e.y);
    }
  }
}

}  // namespace hush
