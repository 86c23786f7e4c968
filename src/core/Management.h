#pragma once
// The per-level game manager on the object tagged "Management": sets up the player's
// controls for the control mode, picks the stage the level begins with (fresh, carried over
// from the previous scene, or from the save slot), routes every stage change, and writes and
// reads the save slots.

#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"
#include "roles/PlayerRole.h"

namespace hush {

class Settings;
class Stages;

class Management : public Behaviour {
  HUSH_COMPONENT(Management, Behaviour)
 public:
  static void Reflect(TypeBuilder<Management>& t);

  /// Current stage; its authored value is the level's first stage; <= 0 starts none.
  int Stage = -1;
  /// This level takes part in saving, loading and carrying the stage count over.
  bool loadableStage = false;
  /// The object tagged "Playr" (its Player).
  Ref<GameObject> Player_;
  /// The stage script on this object.
  Ref<Stages> Stages_;
  /// The settings object; null in developer mode.
  Ref<Settings> Settings_;
  /// No settings object was found: saving and loading are off.
  bool DevMode_ = false;
  /// Seed the level's generated area grew from, written into the save header; -1: none.
  int LevelSeed_ = -1;
  /// World size (0..3) the level's generated area grew at, written into the save header; -1:
  /// none.
  int LevelWorldSize_ = -1;

  /// Makes `nextStage` current and runs it.
  void GoToStage(int nextStage);
  /// Advances the stage by one and runs it.
  void GoToNextStage();
  /// Writes the current slot's player and header records.
  void Save();
  /// Restores the current slot into this level; false when the header could not be read.
  bool Load();
  /// Control set-up and the first stage; runs once at start.
  void InitializeGame();

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;

 private:
  PlayerRole* player() const { return player_.get(); }
  void FindPlayer();

  RoleRef<PlayerRole> player_;
};

}  // namespace hush
