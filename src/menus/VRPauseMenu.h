#pragma once
// The pause menu of every VR mode: world-space panels that float around the player, opened by
// a gaze button (phone VR) or the controller's Back button (headset). Open, the game runs at a
// time scale of 1e-6 and the focus ray points at the menu's buttons; on the simulated
// runtime the mouse aims at them.

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace hush {

enum class SettingLevel : int;

class AudioSource;
class Interactions;
class Player;
class SceneOperation;
class ScreenFade;
class Settings;
class Text;
template <typename T>
class TypeBuilder;

class VRPauseMenu : public Behaviour {
  HUSH_COMPONENT(VRPauseMenu, Behaviour)
 public:
  static void Reflect(TypeBuilder<VRPauseMenu>& t);

  /// Time scale while the menu is open.
  static constexpr float kPausedTimeScale = 1e-6f;
  /// Steepest downward look (degrees) at which the closed menu still turns with the view.
  static constexpr float kFollowPitch = 82.0f;

  /// The whole menu (child "VRPauseMenu"), its "PauseMenu" and "SettingsMenu".
  Ref<GameObject> VRPauseMenu_, PauseMenu_, SettingsMenu_;
  /// The gaze button that opens it (child "PauseButton").
  Ref<GameObject> PauseBtn_;
  Ref<Text> GraphicsText_, DifficultyText_;
  Ref<Interactions> Interactions_;
  Ref<GameObject> PlayerTransform_;
  Ref<Player> Player_;
  /// The menu is open.
  bool Active_ = false;
  /// Set-up done.
  bool Init_ = false;
  Ref<Settings> Settings_;
  Ref<AudioSource> SfxSource_;
  ClipRef ClickSound_;
  /// Headset mode (the settings say OculusVR).
  bool OculusMode_ = false;
  Ref<ScreenFade> OVRScreenFade_;
  /// The headset main menu's scene, loaded by the exit button in headset mode.
  std::string headsetMenuScene = "Oculus_MainMenu";

  /// Opens the menu when closed and continues when open; refused while inspecting or faded.
  void Action();
  void LoadPauseMenu();
  void PauseMenu_Continue();
  void PauseMenu_Settings();
  void SettingsMenu_Back();
  void SettingsMenu_GraphicsLeft();
  void SettingsMenu_GraphicsRight();
  void SettingsMenu_DifficultyLeft();
  void SettingsMenu_DifficultyRight();
  void PauseMenu_ExitGame();

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  // One step of `level` (-1 or +1), then the texts and the click.
  void StepLevel(SettingLevel level, int by);
  void Click();
  void UpdateTexts();
  void FaceYaw(float yaw);
  Routine ReturnToHeadsetMenu();
  bool backHeld_ = false;
  Ref<GameObject> camera_;
  std::shared_ptr<SceneOperation> loading_;
};

}  // namespace hush
