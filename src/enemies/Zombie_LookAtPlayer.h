#pragma once
// A trigger zone that makes the zombie head among its children look at the player inside it.

#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"

namespace hush {

class ZombieAnimated_Head;

class Zombie_LookAtPlayer : public Behaviour {
  HUSH_COMPONENT(Zombie_LookAtPlayer, Behaviour)
 public:
  static void Reflect(TypeBuilder<Zombie_LookAtPlayer>& t);

  void Awake() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  Ref<ZombieAnimated_Head> head_;
};

}  // namespace hush
