#pragma once
// A zombie's head that turns towards the player while told to look, and back to a lowered rest
// pose otherwise. It overrides what the animation does with the head.

#include "platform/base/Math.h"
#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"

namespace hush {

class ZombieAnimated_Head : public Behaviour {
  HUSH_COMPONENT(ZombieAnimated_Head, Behaviour)
 public:
  static void Reflect(TypeBuilder<ZombieAnimated_Head>& t);

  /// Turn rate towards the player, degrees per second of physics time.
  float Speed_ = 36.0f;
  /// Looking at the player.
  bool LookAtPlayer = false;

  void FollowPlayer() { LookAtPlayer = true; }
  void StopFollow() { LookAtPlayer = false; }

  void Start() override;
  void LateUpdate() override;

 private:
  Ref<GameObject> player_;
  /// The rest pose and the pose now, relative to the parent.
  Quat rest_{1, 0, 0, 0};
  Quat pose_{1, 0, 0, 0};
};

}  // namespace hush
