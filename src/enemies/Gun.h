#pragma once
// The player's gun: an eight-cartridge magazine and a reserve shown as "magazine/reserve", a
// shot every 0.21 s at most with sound and muzzle flash, and an alarm that wakes the zombies
// near the one it hit. The hit itself reaches the enemy through the interaction controller.

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/base/Math.h"
#include "platform/reflect/TypeOf.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "roles/AmmunitionRole.h"
#include "roles/GunRole.h"

namespace hush {

class AudioSource;
class Enemy;
class MeshRenderer;
class Text;

class Gun : public Behaviour, public GunRole, public AmmunitionRole {
  HUSH_COMPONENT(Gun, Behaviour)
 public:
  static void Reflect(TypeBuilder<Gun>& t);

  /// Magazine size, cartridges.
  static constexpr int kMagazine = 8;
  /// Radius of the alarm around the gun, units.
  static constexpr float kAlarmRadius = 18.0f;

  /// Cartridges in the magazine; the authored value is the starting magazine.
  int Ammo_ = kMagazine;
  /// Cartridges in reserve.
  int AmmoBackup_ = 0;
  ClipRef Shoot_1_, Shoot_2_, Shoot_3_, Empty_, Reload_;
  /// Switched on for the flash of each shot (an emissive mesh and a light).
  Ref<GameObject> MuzzleFlash_;
  /// Shows "magazine/reserve".
  Ref<Text> AmmoText_;
  /// A shot is in progress.
  bool GunCooldown_ = false;
  /// The gun is shown.
  bool Active_ = false;
  /// Last shot-sound variant (0..2).
  int SunSndRNG_ = 0;

  /// Fires at `enemy` (may be null); false during the cooldown or with no cartridges at all.
  bool Shoot(Enemy* enemy);
  void AddAmmo(int amount) override;
  int GetAmmo() const override { return SaturatingAdd(Ammo_, AmmoBackup_); }
  bool IsActive() const override { return Active_; }
  /// Shoot at the Enemy on `target`, if it has one.
  bool FireAt(GameObject* target) override;
  /// Empties the magazine, puts `amount` in reserve and reloads.
  void SetAmmo(int amount);
  void Activate();
  void Deactivate();
  /// Reloads an empty magazine from the reserve, then shows the counts.
  void UpdateAmmo();
  /// Alarms every collected enemy but `shot` within kAlarmRadius of the gun.
  void AlarmEnemiesNearby(Enemy* shot);

  void Start() override;
  void OnDisable() override;

 private:
  Routine ShotRoutine();
  void Play(const ClipRef& clip);

  std::vector<Ref<Enemy>> Enemies_;
  Ref<MeshRenderer> Renderer_;
  Ref<AudioSource> AudSource_;
  RoutineHandle shot_;
};

}  // namespace hush
