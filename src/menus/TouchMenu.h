#pragma once
// The in-game menu of the flat mode, in the player's hierarchy: pause, death and game-end
// panels, settings panels (graphics, difficulty, touch sensitivity, applied on closing) and a
// loading panel. While it is open the game runs at a time scale of 1e-5 and the on-screen
// touch controls are hidden. On a desktop Escape (or the gamepad's second button) opens the
// pause panel and goes back from it.

#include <cstdint>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "roles/TouchMenuRole.h"

namespace hush {

enum class SettingLevel : int;

class AdService;
class AudioSource;
class Player;
class Settings;
class Slider;
class Text;
class UiImage;
template <typename T>
class TypeBuilder;

class TouchMenu : public Behaviour, public TouchMenuRole {
  HUSH_COMPONENT(TouchMenu, Behaviour)
 public:
  static void Reflect(TypeBuilder<TouchMenu>& t);

  /// Time scale while a panel is open.
  static constexpr float kPausedTimeScale = 1e-5f;

  // Set in the scene.
  Ref<GameObject> Canvas_, PauseMenu_, DeathMenu_, GameEndMenu_, LoadingMenu_, TouchControls_;
  Ref<AudioSource> AudioSource_;
  ClipRef ClickSound_;
  std::string Points1_, Points2_, Points3_, Points4_, Points5_;
  /// The scenes of the exit and of a new game.
  std::string mainMenuScene = "MainMenu";
  std::string newGameScene = "Level_1";

  // Found at start.
  Ref<Settings> Settings_;
  Ref<AdService> AdService_;
  Ref<GameObject> GDPRConsent_;
  Ref<Player> playr_;

  /// The panel opened last by LoadPauseMenu, LoadDeathMenu or LoadGameEndMenu.
  Ref<GameObject> ActiveMenu_;
  /// The settings panel open now, and what was found inside it.
  Ref<GameObject> ActualSettingsMenu_;
  Ref<UiImage> GraphicsPoints_, DifficultyPoints_;
  Ref<Slider> ActualSensitivitySlider_;
  Ref<Text> DetailsHeadlineText_, DetailsField1Text_, DetailsField2Text_;
  /// The panel opened over the active one by LoadSubMenu, or none.
  Ref<GameObject> SubMenu_;
  /// 0 none, 1 difficulty, 2 sensitivity, 3 graphics.
  int lastClickedOption_ = 0;
  /// Touch sensitivity factor.
  float Sensitivity_ = 1.0f;

  void LoadPauseMenu() override;
  void LoadDeathMenu() override;
  void LoadGameEndMenu() override;
  void LoadSettingsMenu(GameObject* SettingsMenuObject_);
  void ExitSettingsMenu();
  void SettingsMenu_GraphicsLeft();
  void SettingsMenu_GraphicsRight();
  void SettingsMenu_DifficultyLeft();
  void SettingsMenu_DifficultyRight();
  void UpdateSensitivity();
  void SettingsMenu_ClickSensitivity();
  void SettingsMenu_ClickDifficulty();
  void SettingsMenu_ClickGraphics();
  void ShowDescription(int option);
  void ShowGDPRDialogue();
  void ContinueGame();
  void ExitGame();
  void RestartGame();
  void RetryGame();
  /// Opens a panel over the active one (the controls panel, the brightness panel).
  void LoadSubMenu(GameObject* panel);
  /// Closes it: back to the panel it was opened from.
  void ExitSubMenu();
  void UpdateDetailsText();

  /// A panel of this menu is open.
  bool isOpen() const;
  /// Goes back as Escape does: opens the pause panel when closed; false when it did nothing.
  bool Back();

  void Start() override;
  void Update() override;
  /// The window lost the focus during play: the pause panel opens (the clock holds).
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  // One step of `level` (-1 or +1), then the points and details, and the click.
  void StepLevel(SettingLevel level, int by);
  void Open(const Ref<GameObject>& panel);
  void Click();
  void UpdatePoints();
  void SetPoints(UiImage* image, SettingLevel level);
  Routine ApplySettings();
  void Leave(const std::string& scene);
  // The value's name beside its points ("Value" in each points panel of the settings panel).
  Ref<Text> graphicsValue_, difficultyValue_;
  // The panel a sub-menu returns to.
  Ref<GameObject> subMenuFrom_;
  bool applying_ = false;
  int64_t openedFrame_ = -1;
};

}  // namespace hush
