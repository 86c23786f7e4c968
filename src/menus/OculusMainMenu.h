#pragma once
// The headset's main menu (scene "Oculus_MainMenu"): world-space panels of text and buttons
// with a start button leading to the three save slots, a settings panel (graphics and
// difficulty) and an exit button. A slot starts or continues the game at once.

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace hush {

enum class SettingLevel : int;

class AudioSource;
class Player;
class SceneOperation;
class Settings;
class Text;
template <typename T>
class TypeBuilder;

class OculusMainMenu : public Behaviour {
  HUSH_COMPONENT(OculusMainMenu, Behaviour)
 public:
  static void Reflect(TypeBuilder<OculusMainMenu>& t);

  /// Panels, children of this object: "StartMenu", "SavegameMenu", "DeleteSavegameMenu",
  /// "SettingsMenu".
  Ref<GameObject> MainMenu_, SavegameMenu_, DeleteSavegameMenu_, SettingsMenu_;
  Ref<Text> GraphicsText_, DifficultyText_;
  Ref<Settings> Settings_;
  Ref<AudioSource> SfxSource_;
  ClipRef ClickSound_;
  bool SaveGame1 = false, SaveGame2 = false, SaveGame3 = false;
  int DeleteBlock = 0;
  Ref<Player> Player_;
  /// The scene of a new game (and of a slot without a save).
  std::string newGameScene = "Level_1";

  void MainMenu_StartGame();
  void MainMenu_Settings();
  void MainMenu_ExitGame();
  void SettingsMenu_Back();
  void SettingsMenu_GraphicsLeft();
  void SettingsMenu_GraphicsRight();
  void SettingsMenu_DifficultyLeft();
  void SettingsMenu_DifficultyRight();
  void SavegameMenu_Back();
  /// Save panel off, `slot` (1..3) the game's slot, and the level loads; another number is
  /// refused with a warning.
  void SavegameMenu_Block(int slot);
  /// Asks to confirm deleting `slot` (1..3); another number is refused with a warning.
  void SavegameMenu_DeleteBlock(int slot);
  void SavegameMenu_DeleteYes();
  void SavegameMenu_DeleteNo();

  void SaveGameCheck();
  void UpdateSaveSlots();
  void DeleteSaveGame(int Slot_);
  void LoadGame();

  void Start() override;

 private:
  // One step of `level` (-1 or +1), then the texts and the click.
  void StepLevel(SettingLevel level, int by);
  void Click();
  void UpdateTexts();
  Routine LoadScene(std::string name);
  std::shared_ptr<SceneOperation> loading_;
};

}  // namespace hush
