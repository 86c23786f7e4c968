/*
 * Keeps the cartridge counts, fires shots and shows or hides the gun. Each change of the counts
 * ends in UpdateAmmo, which refills an empty magazine and rewrites the text. Shoot spends a
 * cartridge, alarms the enemies collected in Start and leaves sound, flash and cooldown to
 * ShotRoutine, whose flag blocks the next shot until it ends.
 */
#include "enemies/Gun.h"

#include <string>

#include "core/Settings.h"
#include "enemies/Enemy.h"
#include "enemies/objWeapon.h"
#include "platform/audio/AudioSource.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Text.h"

namespace hush {

void Gun::Reflect(TypeBuilder<Gun>& t) {
  t.Field("_Ammo", &Gun::Ammo_)
      .Field("_AmmoBackup", &Gun::AmmoBackup_)
      .Field("_Shoot_1", &Gun::Shoot_1_)
      .Field("_Shoot_2", &Gun::Shoot_2_)
      .Field("_Shoot_3", &Gun::Shoot_3_)
      .Field("_Empty", &Gun::Empty_)
      .Field("_Reload", &Gun::Reload_)
      .Field("_MuzzleFlash", &Gun::MuzzleFlash_)
      .Field("_AmmoText", &Gun::AmmoText_)
      .Field("_GunCooldown", &Gun::GunCooldown_)
      .Field("_Active", &Gun::Active_)
      .Field("_SunSndRNG", &Gun::SunSndRNG_)
      .Plays<GunRole>()
      .Plays<AmmunitionRole>();
  t.Method("AddAmmo", &Gun::AddAmmo)
      .Method("SetAmmo", &Gun::SetAmmo)
      .Method("Activate", &Gun::Activate)
      .Method("Deactivate", &Gun::Deactivate);
}

void Gun::Start() {
  if (GameObject* objects = engine().FindWithTag("Objects")) {
    for (Enemy* e : objects->GetComponentsInChildren<Enemy>(true)) Enemies_.emplace_back(e);
  }
  Renderer_ = GetComponent<MeshRenderer>();
  AudSource_ = GetComponent<AudioSource>();
  if (GameObject* s = engine().FindWithTag("Settings")) {
    // A positive amount in the settings replaces the authored counts: 20 becomes 8/12. Zero or
    // less keeps them.
    if (Settings* settings = s->GetComponent<Settings>(); settings && settings->Ammunition_ > 0) {
      Ammo_ = 0;
      AmmoBackup_ = settings->Ammunition_;
      UpdateAmmo();
    }
  }
  UpdateAmmo();
}

// Switching off ends the shot routine; the gun must not stay cooling down for good.
void Gun::OnDisable() {
  GunCooldown_ = false;
  if (GameObject* flash = MuzzleFlash_.get()) flash->SetActive(false);
}

void Gun::Play(const ClipRef& clip) {
  if (AudioSource* a = AudSource_.get(); a && clip) a->PlayOneShot(clip);
}

void Gun::UpdateAmmo() {
  if (Ammo_ <= 0 && AmmoBackup_ > 0) {
    // A reserve of 5 gives 5/0, one of 20 gives 8/12; the reserve never drops below zero here.
    const int moved = AmmoBackup_ < kMagazine + 1 ? AmmoBackup_ : kMagazine;
    Ammo_ = moved;
    AmmoBackup_ -= moved;
  }
  if (Text* text = AmmoText_.get())
    text->text = std::to_string(Ammo_) + "/" + std::to_string(AmmoBackup_);
}

void Gun::SetAmmo(int amount) {
  Ammo_ = 0;
  AmmoBackup_ = amount;
  UpdateAmmo();
}

void Gun::AddAmmo(int amount) {
  Play(Reload_);
  // New cartridges go to the reserve, so 3/0 plus 10 shows 3/10, while 0/0 plus 10 reloads at once
  // to 8/2.
  AmmoBackup_ = SaturatingAdd(AmmoBackup_, amount);
  UpdateAmmo();
}

bool Gun::Shoot(Enemy* enemy) {
  if (GunCooldown_) return false;
  if (Ammo_ <= 0) {
    if (AmmoBackup_ <= 0) {
      Play(Empty_);
      return false;
    }
    --AmmoBackup_;
  } else {
    --Ammo_;
  }
  // Firing the last loaded cartridge reloads straight away: 1/20 becomes 0/20, then 8/12.
  UpdateAmmo();
  AlarmEnemiesNearby(enemy);
  // On an inactive object the shot still costs a cartridge and raises the alarm, but has no sound,
  // flash or cooldown.
  if (gameObject().activeInHierarchy()) {
    shot_ = StartRoutine(ShotRoutine());
  }
  return true;
}

bool Gun::FireAt(GameObject* target) {
  return Shoot(target ? target->GetComponent<Enemy>() : nullptr);
}

void Gun::AlarmEnemiesNearby(Enemy* shot) {
  const Vec3 me = transform().position();
  for (const Ref<Enemy>& r : Enemies_) {
    Enemy* e = r.get();
    // The enemy shot at is left out; with a null `shot` every living reference in range is
    // alarmed.
    if (!e || e == shot) continue;
    if (glm::distance(e->transform().position(), me) <= kAlarmRadius) e->AttackPlayer();
  }
}

Routine Gun::ShotRoutine() {
  GunCooldown_ = true;
  // Draws again until the variant differs from the last one, so no shot sound plays twice running:
  // after 1 comes 0 or 2.
  int v = SunSndRNG_;
  while (v == SunSndRNG_) v = engine().random().Range(0, 3);
  SunSndRNG_ = v;
  Play(v == 0 ? Shoot_1_ : v == 1 ? Shoot_2_ : Shoot_3_);
  GameObject* flash = MuzzleFlash_.get();
  if (flash) flash->SetActive(true);
  co_await Wait(0.16f);
  // Looked up again because the flash object may have gone during the wait.
  if ((flash = MuzzleFlash_.get())) flash->SetActive(false);
  co_await Wait(0.05f);
  GunCooldown_ = false;
}

void Gun::Activate() {
  // A weapon offered while the tray was taken stays lying where it is, and so stays off.
  if (const objWeapon* w = GetComponent<objWeapon>(); w && w->TrayHoldsAnother()) return;
  Active_ = true;
  // Covers an Activate that comes before Start has fetched the renderer.
  if (!Renderer_) Renderer_ = GetComponent<MeshRenderer>();
  if (MeshRenderer* r = Renderer_.get()) r->SetEnabled(true);
  if (Text* t = AmmoText_.get()) t->gameObject().SetActive(true);
}

void Gun::Deactivate() {
  Active_ = false;
  if (MeshRenderer* r = Renderer_.get()) r->SetEnabled(false);
  if (Text* t = AmmoText_.get()) t->gameObject().SetActive(false);
  if (GameObject* flash = MuzzleFlash_.get()) flash->SetActive(false);
}

}  // namespace hush
