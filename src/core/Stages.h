#pragma once
// The per-level stage script beside the game manager: the level's start-up sequence, one
// routine per stage (1..4 the story, 101..104 exits), the death and respawn sequences, and
// the shared sound, listener and scene-change routines they use.

#include <string>
#include <vector>

#include "platform/reflect/TypeOf.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "roles/AdvertisingRole.h"
#include "roles/GhostRole.h"
#include "roles/LevelMapRole.h"
#include "roles/PlayerRole.h"
#include "roles/PostProcessingRole.h"
#include "roles/TouchMenuRole.h"

namespace hush {

class Management;
class Settings;

class Stages : public Behaviour {
  HUSH_COMPONENT(Stages, Behaviour)
 public:
  static void Reflect(TypeBuilder<Stages>& t);

  /// The game manager on this object.
  Ref<Management> Management_;
  /// The settings object, or null (developer mode).
  Ref<Settings> Settings_;
  /// The settings' useVR, copied at creation.
  bool VRMode_ = false;
  /// The settings object's post-processing selector and advertising service (either may be
  /// missing).
  RoleRef<PostProcessingRole> PP_;
  RoleRef<AdvertisingRole> AdService_;
  /// The object tagged "Playr".
  Ref<GameObject> GoPlayer_;
  /// The in-game touch menu among the player's children, or null.
  RoleRef<TouchMenuRole> TouchMenu_;
  /// The level map of "MapSystem" (Level_1 only), or null.
  RoleRef<LevelMapRole> IntroMap_;
  /// Ghost positions of the generated area, hidden until stage 3.
  std::vector<Ref<GameObject>> GhostPositionsArea2_;
  /// Respawns in this visit of the level, starting at 1.
  int Attempt_ = 1;
  /// Where a VR player starts in this level (its position and yaw); null: where the level
  /// puts the player in every mode.
  Ref<GameObject> vrStartPosition;

  /// Runs stage `stage`'s routine ("Stage" + number); <= 0 does nothing.
  void NextStage(int stage);
  /// Starts the level's start-up sequence.
  void Startup();
  /// The player died.
  Routine Death();
  /// The player was caught and comes back (or, the third time, the game ends).
  Routine Respawn();
  /// Brings the ghost to life at the settings' difficulty (2 without settings).
  void InitGhost();

  /// Starts a named sound object's source, fading it up over `_Time` seconds.
  Routine StartAudio(std::string name, float Time_);
  /// Fades a named sound out over `_Time` seconds, stops it 2 s later, restores its volume.
  Routine StopAudio(std::string name, float Time_);
  /// Fades an object's audio source to `myValue` over `myTime` seconds.
  Routine FadeAudio(Ref<GameObject> volSource, float myValue, float myTime);
  /// Fades the global listener volume to 1 (`enable`) or 0 over `myTime` seconds.
  Routine FadeAudioListener(bool enable, float myTime);
  /// Closes the eyes, fades the sound out and loads `_Name` in single mode.
  Routine LoadLevel(std::string Name_);

  Routine Stage1();
  Routine Stage2();
  Routine Stage3();
  Routine Stage4();
  Routine Stage101();
  Routine Stage102();
  Routine Stage103();
  Routine Stage104();

  void Awake() override;
  void Start() override;

 private:
  Routine StartupRoutine();
  void FindSettings();
  /// Stands a VR player at the level's VR start, facing along it.
  void PlaceVRPlayer();
  /// The player, its touch menu, the ghost and the intro map of the scene as it stands.
  void FindRoles();
  PlayerRole* player() const { return player_.get(); }
  /// Step 4 of the death sequence: the end scene, or the touch menu's death menu.
  void FinishDeath();
  void StartSound(const char* name, float time);

  RoleRef<PlayerRole> player_;
  RoleRef<GhostRole> ghost_;
  bool rolesFound_ = false;
};

}  // namespace hush
