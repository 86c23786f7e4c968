#pragma once
// The main menu of the flat and phone-VR modes (scene "MainMenu"): panels under the child
// "Canvas", one shown at a time, whose buttons call the handlers below. The choices go into
// the settings object, which carries them into the level; starting plays the camera's move
// to the map, fades the sound out and loads the level asynchronously with a progress bar.
// On a desktop Escape (or the gamepad's second button) goes back one panel; on the start
// panel it is left to the settings object, which quits.

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "roles/GamepadMenuRole.h"

namespace hush {

enum class SettingLevel : int;

class AdService;
class Animator;
class AudioSource;
class FadeToImage;
class SceneOperation;
class Settings;
class Text;
class UiImage;
template <typename T>
class TypeBuilder;

class MainMenu : public Behaviour, public GamepadMenuRole {
  HUSH_COMPONENT(MainMenu, Behaviour)
 public:
  static void Reflect(TypeBuilder<MainMenu>& t);

  // Panels, children of "Canvas" (found at start).
  Ref<GameObject> MainMenu_, OptionsMenu_, SavegameMenu_, SelectMenu_, VRMenu_, SettingsMenu_,
      GamepadMenu_, LoadingScreen2_;
  /// The brightness and subtitles panel ("BrightnessMenu") and the desktop controls panel
  /// ("ControlsMenu"), children of "Canvas".
  Ref<GameObject> BrightnessMenu_, ControlsMenu_;
  /// The sound and view options ("SoundViewMenu"), a child of "Canvas".
  Ref<GameObject> SoundViewMenu_;
  /// The consent dialogue: the settings object's child "Canvas".
  Ref<GameObject> GDPRConsent_;
  /// Point displays of the settings panel (1) and the options panel (2, world).
  Ref<UiImage> GraphicsPoints1_, DifficultyPoints1_, GraphicsPoints2_, DifficultyPoints2_,
      WorldPoints_;
  /// Pictures of one to five filled points (set in the scene).
  std::string Points1_, Points2_, Points3_, Points4_, Points5_;
  /// Details texts of the settings panel (1) and the options panel (2).
  Ref<Text> DetailsHeadlineText1_, DetailsField1Text1_, DetailsField2Text1_, DetailsHeadlineText2_,
      DetailsField1Text2_, DetailsField2Text2_;
  /// Which setting the details describe: 0 none, 1 difficulty, 2 world size, 3 graphics.
  int lastClickedOption_ = 0;
  /// Slots 1..3 hold a saved game.
  bool SaveGame1 = false, SaveGame2 = false, SaveGame3 = false;
  /// The slot whose deletion awaits confirmation.
  int DeleteBlock = 0;
  Ref<Settings> Settings_;
  Ref<AdService> AdService_;
  Ref<AudioSource> SfxSource_, MusicSource_;
  ClipRef ClickSound_;
  Ref<GameObject> MainCam_;
  Ref<Animator> CamAnimator_;
  Ref<FadeToImage> Panel_;
  /// The scene a new game (or a slot without a save) starts in.
  std::string newGameScene = "Level_1";
  /// Pages opened by the maker's buttons, relative to content/ (or an https: address).
  std::string gamesPage = "pages/games.html";
  std::string twitterPage = "pages/twitter.html";
  std::string facebookPage = "pages/facebook.html";
  /// The loading panel's bar (fill 0..1) and its percentage text, found in "Loading2".
  Ref<UiImage> ProgressBar_;
  Ref<Text> ProgressText_;

  // Handlers (each ends with the click).
  void MainMenu_StartGame();
  /// Start panel off, save panel on with the slots brought up to date.
  void MainMenu_Savegames();
  void MainMenu_Settings();
  void MainMenu_BrenvikGames();
  void MainMenu_Twitter();
  void MainMenu_Facebook();
  /// Quits the game (desktop).
  void MainMenu_Quit();
  void SettingsMenu_Back();
  void OptionsMenu_Back();
  void OptionsMenu_Start();
  void SettingsMenu_GraphicsLeft();
  void SettingsMenu_GraphicsRight();
  void SettingsMenu_DifficultyLeft();
  void SettingsMenu_DifficultyRight();
  void SettingsMenu_WorldLeft();
  void SettingsMenu_WorldRight();
  void SettingsMenu_ClickDifficulty();
  void SettingsMenu_ClickLevel();
  void SettingsMenu_ClickGraphics();
  void ShowDescription(int option);
  /// Save panel off, select panel on, with `slot` (1..3) the game's slot; another number is
  /// refused with a warning.
  void SavegameMenu_Block(int slot);
  /// Asks to confirm deleting `slot` (1..3); another number is refused with a warning.
  void SavegameMenu_DeleteBlock(int slot);
  void SavegameMenu_DeleteYes();
  void SavegameMenu_DeleteNo();
  void SavegameMenu_Back();
  void SelectMenu_StandardMode();
  void SelectMenu_VRMode();
  void SelectMenu_VRModeManual();
  void SelectMenu_ErrorBack();
  void SelectMenu_Back();
  void VRMenu_NoInput();
  void VRMenu_ButtonInput();
  void VRMenu_GamepadInput();
  void VRMenu_Back();
  void GamepadMenu_Done() override;
  /// Settings panel off, brightness and subtitles panel on.
  void MainMenu_Brightness();
  /// The brightness panel closed: back to the panel that opened it.
  void BrightnessMenu_Done();
  /// Settings panel off, controls panel on.
  void MainMenu_Controls();
  void ControlsMenu_Back();
  /// Settings panel off, the sound and view options on.
  void MainMenu_SoundView();
  void SoundViewMenu_Back();
  void GamepadMenu_Back();
  void ShowGDPRDialogue();

  void SaveGameCheck();
  void UpdateSaveSlots();
  void DeleteSaveGame(int Slot_);
  void LoadGame();
  void UpdateGraphicsPoints();
  void UpdateDifficultyPoints();
  void UpdateWorldPoints();
  void UpdateDetailsText();
  Routine LoadYourAsyncScene(std::string sceneName);
  /// Fades the game's sound in (`enable`) or out over `myTime` seconds of game time.
  Routine FadeAudioListener(bool enable, float myTime);

  /// Goes back one panel, as Escape does; false on the start panel (nothing to go back to).
  bool Back();

  void Start() override;
  void Update() override;

 private:
  // One step of `level` (-1 or +1), then its points and details, and the click.
  void StepLevel(SettingLevel level, int by);
  void Click();
  void EnterOptions();
  void CrossFadeCamera(const char* state, float normalized);
  void SetPoints(UiImage* image, int value, int count);
  static void SetText(Text* t, const std::string& s);
  GameObject* Child(const Ref<GameObject>& panel, const char* path) const;
  // The gamepad screen is shown and learning a control.
  bool LearningPad() const;
  void OpenPage(const std::string& page);
  std::shared_ptr<SceneOperation> loading_;
  RoutineHandle fadeOut_;
  // The value's name beside its points ("Value" in each points panel).
  Ref<Text> difficultyValue1_, graphicsValue1_, difficultyValue2_, graphicsValue2_, worldValue_;
  // The panel the brightness panel goes back to.
  Ref<GameObject> brightnessFrom_;
};

}  // namespace hush
