#pragma once
// Refills an ammunition box so that taking it tops the player's gun up to TargetAmmo: shows
// the box with the missing count on its label and a texture for its size, or hides it when
// nothing is missing.

#include <string>

#include "events/EventAction.h"
#include "platform/reflect/Role.h"
#include "roles/AmmoBoxRole.h"
#include "roles/GunRole.h"

namespace hush {

class MeshRenderer;
class Text;

class Event_SpawnAmmo : public EventAction {
  HUSH_COMPONENT(Event_SpawnAmmo, EventAction)
 public:
  static void Reflect(TypeBuilder<Event_SpawnAmmo>& t);

  /// Cartridges the player should have after taking the box.
  int TargetAmmo = 16;
  /// The box: an ammunition box component, a renderer and a text label in its children.
  Ref<GameObject> TargetAmmoBox_;
  /// Textures for a small (missing < 9), middle (< 15) and large box.
  std::string TexAmmoBox1_, TexAmmoBox2_, TexAmmoBox3_;

  void Action() override;
  void Awake() override;

 private:
  RoleRef<GunRole> gun_;
  RoleRef<AmmoBoxRole> ammo_;
  Ref<MeshRenderer> renderer_;
  Ref<Text> label_;
};

}  // namespace hush
