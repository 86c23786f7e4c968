#pragma once
// The one long-lived component: control-mode flags, gamepad bindings, the three persisted
// levels (difficulty, graphics, world size), the save slot and the stage hand-over between
// scenes. Lives on the object tagged "Settings" in the first scene and survives every scene
// load; a second copy destroys itself.

#include <cstdint>
#include <string>

#include "platform/reflect/TypeOf.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "roles/PostProcessingRole.h"

namespace hush {

/// A level the menus step through one value at a time.
enum class SettingLevel : int { Difficulty, Graphics, WorldSize };

/// The bounds of a stepped level: the one table the menus' stepper, the record's load-time
/// clamp and the menus' point displays read.
struct SettingBounds {
  /// The level's name in log lines ("world size").
  const char* name;
  /// The lowest and the highest value, both allowed.
  int lowest, highest;
  /// What a stored value outside the bounds reads as.
  int fallback;
  /// How many values there are.
  constexpr int count() const { return highest - lowest + 1; }
};

/// The bounds of a float setting edited with a slider: both ends allowed, `fallback` for a
/// stored value outside them (or not a number).
struct SettingRange {
  float lowest, highest, fallback;
};

/// The desktop look's mouse sensitivity factor (the controls record's `MouseSensitivity_`).
inline constexpr SettingRange kMouseSensitivityRange{0.05f, 10.0f, 1.0f};

/// A sound group's volume in percent (the controls record's MASTER, MUSIC, EFFECTS, VOICE).
inline constexpr SettingBounds kVolumeBounds{"volume", 0, 100, 100};
/// The flat camera's vertical field of view in degrees (the controls record's `FieldOfView_`).
inline constexpr SettingBounds kFieldOfViewBounds{"field of view", 60, 100, 60};

/// `value` moved by `by` steps of `step` (down for `by` < 0), stopping at `bounds`' ends; a
/// value found outside them comes back to the nearer end.
constexpr int StepWithin(const SettingBounds& bounds, int value, int by, int step = 1) {
  const int dir = by < 0 ? -1 : (by > 0 ? 1 : 0);
  const int v = value + dir * step;
  return v < bounds.lowest ? bounds.lowest : (v > bounds.highest ? bounds.highest : v);
}
/// `value` when it lies within `bounds`, else its fallback.
constexpr int WithinOrFallback(const SettingBounds& bounds, int value) {
  return value >= bounds.lowest && value <= bounds.highest ? value : bounds.fallback;
}

/// A screen mode: pixels and refresh rate in Hz.
struct ScreenResolution {
  int width = 0;
  int height = 0;
  int refreshRate = 60;
  static void Reflect(TypeBuilder<ScreenResolution>& t);
};

class Settings : public Behaviour {
  HUSH_COMPONENT(Settings, Behaviour)
 public:
  static void Reflect(TypeBuilder<Settings>& t);

  /// This build targets phone VR (the main menu offers touchscreen or VR).
  bool SmartphoneVR = false;
  /// This build runs on a standalone headset.
  bool OculusVR = false;
  /// Stereo VR display in use; forced on at creation by either build flag.
  bool useVR = false;
  /// Phone VR steered with a gamepad.
  bool useController = false;
  /// Phone VR acts with a screen tap instead of gaze dwell.
  bool useVRTouch = false;
  /// Axis names ("Horizontal"/"Vertical") bound to sideways and forward movement; empty: none.
  std::string xAxis, yAxis;
  bool xAxisInv = false, yAxisInv = false;
  /// Key codes (the input module's KeyCode values; 0: none) for action, run and movement.
  int btnFire1 = 0, btnFire2 = 0, btnUp = 0, btnDown = 0, btnLeft = 0, btnRight = 0;
  /// The next level continues the current slot's saved game.
  bool loadNextStage = false;
  /// Difficulty 0..4.
  int difficulty = 2;
  /// Graphics level 0..4.
  int graphics = 1;
  /// World size 0..3.
  int worldsize = 1;
  /// Save slot in use, 1..3.
  int SavegameSlot_ = 1;
  /// Stage most recently entered; -1 before any; the menus set 0 for a new game.
  int actStage = -1;
  /// Ammunition handed to the gun when a level starts.
  int Ammunition_ = 0;
  /// The screen resolution in force when this object was created.
  ScreenResolution InitialResolution_;
  /// The initial resolution is the one in force (off while graphics 0 reduces it).
  bool InitialResolutionActive = false;

  /// The bounds of `level`.
  static const SettingBounds& Bounds(SettingLevel level);
  /// `value` when it lies within `level`'s bounds; else the fallback, with one warning.
  static int Clamp(SettingLevel level, int value);
  /// The current value of `level`.
  int Level(SettingLevel level) const;
  /// Moves `level` one value down (`by` < 0) or up (`by` > 0), stopping at its ends; a value
  /// found outside the bounds comes back to the nearer end. Returns the new value.
  int Step(SettingLevel level, int by);

  /// The single live instance in this engine, or null.
  static Settings* Instance(Engine& engine);
  /// How every component finds the settings object: the live instance, never a scene's own
  /// copy, whatever the order of objects in the file. When none has been created yet, the
  /// first settings object of the scene being loaded is created now, so whoever reads it
  /// sees its creation steps done. Null when there is none (developer mode).
  static Settings* Find(Engine& engine);
  /// Runs once before the first scene: switches analytics and performance reporting off and
  /// starts deriving the save key of a returning player in the background.
  static void OnRuntimeMethodBeforeSceneLoad(Engine& engine);

  /// Copies the "Settings" record's levels (if any) and applies the graphics level.
  void LoadSettings();
  /// Stores the three levels under "Settings".
  void SaveSettings();
  /// Applies `graphics` and `useVR` to the quality preset, post-processing and resolution.
  void UpdateGraphics();
  /// Starts the VR runtime as a routine and returns at once.
  void StartXR();
  /// Stops the VR runtime at once.
  void StopXR();
  Routine StartXRRoutine();

  /// A menu used the back key (Escape) this frame to go back; the game does not quit on it.
  void TakeBackKey();

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  void Create();
  int& LevelField(SettingLevel level);
  bool created_ = false;
  bool doomed_ = false;
  int64_t backKeyTakenFrame_ = -1;
  RoleRef<PostProcessingRole> postProcessing_;
};

}  // namespace hush
