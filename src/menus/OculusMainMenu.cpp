/*
 * Runs a start menu of four panels, which the button handlers swap with ShowPanel. Start finds the
 * panels, the texts and the settings object, reads which save slots are in use and brings the
 * sound up from silence. Choosing a slot goes from SavegameMenu_Block through LoadGame to the
 * LoadScene routine, which waits for the scene and restores the menu if loading fails. The three
 * SaveGame flags are a copy of the store's state: SaveGameCheck refreshes them, and
 * UpdateSaveSlots and the slot choice rely on them.
 */
#include "menus/OculusMainMenu.h"

#include <fmt/format.h>

#include "core/Settings.h"
#include "menus/MenuTexts.h"
#include "menus/Panels.h"
#include "menus/SaveSlotButtons.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ListenerFade.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/save/SaveSerializer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"
#include "player/Player.h"

namespace hush {

// The strings are separate from the member names (`_MainMenu` is bound to MainMenu_), so renaming
// a member leaves them unchanged.
void OculusMainMenu::Reflect(TypeBuilder<OculusMainMenu>& t) {
  t.Field("_MainMenu", &OculusMainMenu::MainMenu_)
      .Field("_SavegameMenu", &OculusMainMenu::SavegameMenu_)
      .Field("_DeleteSavegameMenu", &OculusMainMenu::DeleteSavegameMenu_)
      .Field("_SettingsMenu", &OculusMainMenu::SettingsMenu_)
      .Field("_GraphicsText", &OculusMainMenu::GraphicsText_)
      .Field("_DifficultyText", &OculusMainMenu::DifficultyText_)
      .Field("_Settings", &OculusMainMenu::Settings_)
      .Field("_SfxSource", &OculusMainMenu::SfxSource_)
      .Field("_ClickSound", &OculusMainMenu::ClickSound_)
      .Field("SaveGame1", &OculusMainMenu::SaveGame1)
      .Field("SaveGame2", &OculusMainMenu::SaveGame2)
      .Field("SaveGame3", &OculusMainMenu::SaveGame3)
      .Field("DeleteBlock", &OculusMainMenu::DeleteBlock)
      .Field("_Player", &OculusMainMenu::Player_)
      .Field("newGameScene", &OculusMainMenu::newGameScene);
  t.Method("MainMenu_StartGame", &OculusMainMenu::MainMenu_StartGame)
      .Method("MainMenu_Settings", &OculusMainMenu::MainMenu_Settings)
      .Method("MainMenu_ExitGame", &OculusMainMenu::MainMenu_ExitGame)
      .Method("SettingsMenu_Back", &OculusMainMenu::SettingsMenu_Back)
      .Method("SettingsMenu_GraphicsLeft", &OculusMainMenu::SettingsMenu_GraphicsLeft)
      .Method("SettingsMenu_GraphicsRight", &OculusMainMenu::SettingsMenu_GraphicsRight)
      .Method("SettingsMenu_DifficultyLeft", &OculusMainMenu::SettingsMenu_DifficultyLeft)
      .Method("SettingsMenu_DifficultyRight", &OculusMainMenu::SettingsMenu_DifficultyRight)
      .Method("SavegameMenu_Back", &OculusMainMenu::SavegameMenu_Back)
      .Method("SavegameMenu_Block", &OculusMainMenu::SavegameMenu_Block)
      .Method("SavegameMenu_DeleteBlock", &OculusMainMenu::SavegameMenu_DeleteBlock)
      .Method("SavegameMenu_DeleteYes", &OculusMainMenu::SavegameMenu_DeleteYes)
      .Method("SavegameMenu_DeleteNo", &OculusMainMenu::SavegameMenu_DeleteNo)
      .Method("UpdateSaveSlots", &OculusMainMenu::UpdateSaveSlots)
      .Method("LoadGame", &OculusMainMenu::LoadGame);
}

void OculusMainMenu::Start() {
  Engine& e = engine();
  e.clock().SetTimeScale(1.0f);
  Settings_ = Settings::Find(e);
  if (GameObject* fx = gameObject().Find("FXSource")) SfxSource_ = fx->GetComponent<AudioSource>();
  if (GameObject* p = e.FindWithTag("Playr")) Player_ = p->GetComponent<Player>();
  MainMenu_ = gameObject().Find("StartMenu");
  SavegameMenu_ = gameObject().Find("SavegameMenu");
  DeleteSavegameMenu_ = gameObject().Find("DeleteSavegameMenu");
  SettingsMenu_ = gameObject().Find("SettingsMenu");
  if (GameObject* s = SettingsMenu_.get()) {
    if (GameObject* g = s->Find("GraphicsPanel/GraphicsText"))
      GraphicsText_ = g->GetComponent<Text>();
    if (GameObject* d = s->Find("DifficultyPanel/DifficultyText"))
      DifficultyText_ = d->GetComponent<Text>();
  }
  // Needed before a slot can be chosen, because the choice is handed these flags and not the
  // store.
  SaveGameCheck();
  if (Settings* s = Settings_.get()) s->StopXR();
  // Silence first, so that the fade started next rises from 0 and does not begin at the volume
  // left over.
  e.System<AudioSystem>().SetListenerVolume(0.0f);
  StartRoutine(ListenerFade::Run(e, 1.0f, 1.0f));
}

void OculusMainMenu::Click() {
  if (AudioSource* s = SfxSource_.get()) s->PlayOneShot(ClickSound_);
}

void OculusMainMenu::UpdateTexts() {
  const Settings* s = Settings_.get();
  if (!s) return;
  // The lookup gives null outside 0..4, and the text then keeps what it showed.
  if (const char* g = MenuTexts::VrGraphics(s->graphics, false); g && GraphicsText_)
    GraphicsText_->text = g;
  if (const char* d = MenuTexts::VrDifficulty(s->difficulty); d && DifficultyText_)
    DifficultyText_->text = d;
}

void OculusMainMenu::MainMenu_StartGame() {
  ShowPanel(MainMenu_, false);
  // Filled while the panel is still hidden, so it does not appear with old slot entries.
  UpdateSaveSlots();
  ShowPanel(SavegameMenu_, true);
  Click();
}

void OculusMainMenu::MainMenu_Settings() {
  ShowPanel(MainMenu_, false);
  ShowPanel(SettingsMenu_, true);
  UpdateTexts();
  Click();
}

void OculusMainMenu::MainMenu_ExitGame() {
  ShowPanel(MainMenu_, false);
  Click();
  engine().Quit();
}

// The levels are stepped in the settings object itself, so going back keeps them; there is no
// cancel. Saving and applying the graphics are called from here, not from StepLevel.
void OculusMainMenu::SettingsMenu_Back() {
  if (Settings* s = Settings_.get()) {
    s->SaveSettings();
    s->UpdateGraphics();
  }
  ShowPanel(SettingsMenu_, false);
  ShowPanel(MainMenu_, true);
  Click();
}

// Shared by the four arrow handlers. The texts are read back from the settings object after the
// step, so they show the value it settled on, whatever Step does at the ends of the range.
void OculusMainMenu::StepLevel(SettingLevel level, int by) {
  if (Settings* s = Settings_.get()) s->Step(level, by);
  UpdateTexts();
  Click();
}

void OculusMainMenu::SettingsMenu_GraphicsLeft() {
  StepLevel(SettingLevel::Graphics, -1);
}

void OculusMainMenu::SettingsMenu_GraphicsRight() {
  StepLevel(SettingLevel::Graphics, +1);
}

void OculusMainMenu::SettingsMenu_DifficultyLeft() {
  StepLevel(SettingLevel::Difficulty, -1);
}

void OculusMainMenu::SettingsMenu_DifficultyRight() {
  StepLevel(SettingLevel::Difficulty, +1);
}

void OculusMainMenu::SavegameMenu_Back() {
  ShowPanel(SavegameMenu_, false);
  ShowPanel(MainMenu_, true);
  Click();
}

void OculusMainMenu::SavegameMenu_Block(int slot) {
  if (!SaveSlotButtons::Known(slot, "OculusMainMenu.SavegameMenu_Block")) return;
  ShowPanel(SavegameMenu_, false);
  // Choose has to come before LoadGame, which reads the settings object to decide on the reset and
  // the scene.
  if (Settings* s = Settings_.get())
    SaveSlotButtons::Choose(*s, slot, {SaveGame1, SaveGame2, SaveGame3});
  LoadGame();
  Click();
}

void OculusMainMenu::SavegameMenu_DeleteBlock(int slot) {
  if (!SaveSlotButtons::Known(slot, "OculusMainMenu.SavegameMenu_DeleteBlock")) return;
  // Remembered until SavegameMenu_DeleteYes uses it; answering no leaves the number, and the next
  // request overwrites it.
  DeleteBlock = slot;
  ShowPanel(SavegameMenu_, false);
  ShowPanel(DeleteSavegameMenu_, true);
  Click();
}

// Delete, check, fill, in that order: UpdateSaveSlots passes on the flags, so without the new
// check the emptied slot would still be reported as used.
void OculusMainMenu::SavegameMenu_DeleteYes() {
  DeleteSaveGame(DeleteBlock);
  SaveGameCheck();
  UpdateSaveSlots();
  ShowPanel(DeleteSavegameMenu_, false);
  ShowPanel(SavegameMenu_, true);
}

void OculusMainMenu::SavegameMenu_DeleteNo() {
  ShowPanel(DeleteSavegameMenu_, false);
  ShowPanel(SavegameMenu_, true);
}

void OculusMainMenu::SaveGameCheck() {
  const SaveSlotButtons::Used used =
      SaveSlotButtons::Check(engine().System<SaveSerializer>().store());
  SaveGame1 = used[0];
  SaveGame2 = used[1];
  SaveGame3 = used[2];
}

void OculusMainMenu::UpdateSaveSlots() {
  if (GameObject* panel = SavegameMenu_.get())
    SaveSlotButtons::Fill(*panel, engine().System<SaveSerializer>().store(),
                          {SaveGame1, SaveGame2, SaveGame3});
}

void OculusMainMenu::DeleteSaveGame(int Slot_) {
  SaveSlotButtons::Delete(engine().System<SaveSerializer>().store(), Slot_);
}

void OculusMainMenu::LoadGame() {
  Settings* s = Settings_.get();
  // Ammunition and stage go back to 0 unless the settings object says a next stage is to be
  // loaded. Without a settings object there is nothing to reset, and SceneToPlay gets the null
  // pointer.
  if (s && !s->loadNextStage) {
    s->Ammunition_ = 0;
    s->actStage = 0;
  }
  StartRoutine(LoadScene(
      SaveSlotButtons::SceneToPlay(engine().System<SaveSerializer>().store(), s, newGameScene)));
}

// Takes the name by value because the routine outlives the call: a reference to the caller's
// temporary would dangle after the first co_await.
Routine OculusMainMenu::LoadScene(std::string name) {
  ShowPanel(MainMenu_, false);
  ShowPanel(SavegameMenu_, false);
  if (Player* p = Player_.get()) p->CloseEyes();
  // Started but not awaited, so the fade runs beside this routine while the load goes ahead.
  StartRoutine(ListenerFade::Run(engine(), 0.0f, 1.0f));
  co_await Wait(0.1f);
  loading_ = engine().scenes().LoadSceneAsync(name);
  while (!loading_->isDone()) co_await NextFrame();
  if (loading_->failed()) {
    // Still here: the menu again, and the sound.
    ShowPanel(MainMenu_, true);
    if (Player* p = Player_.get()) p->OpenEyes();
    engine().System<AudioSystem>().SetListenerVolume(1.0f);
  }
}

}  // namespace hush
