/*
 * Sizes an ammunition box to the gap between the gun's count and TargetAmmo. Awake looks up the
 * gun and the box's parts once; Action then works through those kept references, skipping a part
 * that does not resolve. Each run measures the gap afresh, so a box hidden by one run can be shown
 * by a later one.
 */
#include "events/Event_SpawnAmmo.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Text.h"

namespace hush {

void Event_SpawnAmmo::Reflect(TypeBuilder<Event_SpawnAmmo>& t) {
  t.Field("TargetAmmo", &Event_SpawnAmmo::TargetAmmo)
      .Field("_TargetAmmoBox", &Event_SpawnAmmo::TargetAmmoBox_)
      .Field("_TexAmmoBox1", &Event_SpawnAmmo::TexAmmoBox1_)
      .Field("_TexAmmoBox2", &Event_SpawnAmmo::TexAmmoBox2_)
      .Field("_TexAmmoBox3", &Event_SpawnAmmo::TexAmmoBox3_);
}

void Event_SpawnAmmo::Awake() {
  gun_ = FindRoleBelow<GunRole>(engine().FindWithTag("Playr"));
  GameObject* box = TargetAmmoBox_.get();
  if (!box) {
    log::Warning("AmmoBox target missing! ({})", gameObject().path());
    // Without a box there is nothing to fill, so the whole object goes inactive, not just this
    // component.
    gameObject().SetActive(false);
    return;
  }
  ammo_ = FindRoleBelow<AmmoBoxRole>(box);
  renderer_ = box->GetComponentInChildren<MeshRenderer>(true);
  label_ = box->GetComponentInChildren<Text>(true);
}

void Event_SpawnAmmo::Action() {
  GameObject* box = TargetAmmoBox_.get();
  // The gun may join the player after this action woke (a pick-up).
  if (!gun_) gun_ = FindRoleBelow<GunRole>(engine().FindWithTag("Playr"));
  GunRole* gun = gun_.get();
  if (!box || !gun) return;
  // Both ends are a level's to choose: the difference is taken wide and held to int.
  const int missing = static_cast<int>(std::clamp<int64_t>(int64_t{TargetAmmo} - gun->GetAmmo(),
                                                           std::numeric_limits<int>::min(),
                                                           std::numeric_limits<int>::max()));
  if (missing <= 0) {
    box->SetActive(false);
    return;
  }
  box->SetActive(true);
  if (AmmoBoxRole* ammo = ammo_.get()) ammo->SetAmmunitionAmount(missing);
  if (Text* label = label_.get()) label->text = std::to_string(missing);
  if (MeshRenderer* r = renderer_.get()) {
    // With TargetAmmo 16 and 10 cartridges in the gun, 6 are missing and the first texture is
    // used; 8 still takes it, 9 to 14 take the second, 15 and up the third.
    r->material.texture = missing < 9 ? TexAmmoBox1_ : missing < 15 ? TexAmmoBox2_ : TexAmmoBox3_;
  }
}

}  // namespace hush
