#pragma once
// A figure that walks in a straight line to a target and then removes its parent object
// (a scripted passer-by, not a fighting enemy).

#include "platform/base/Math.h"
#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"

namespace hush {

class Animator;
class Transform;

class EnemyWalker : public Behaviour {
  HUSH_COMPONENT(EnemyWalker, Behaviour)
 public:
  static void Reflect(TypeBuilder<EnemyWalker>& t);

  /// Where it walks; only its position at creation counts.
  Ref<GameObject> targetTrans;
  /// Units per second.
  float walkSpeed = 2.0f;

  void Start() override;
  void FixedUpdate() override;

 private:
  Vec3 target_{0};
  bool hasTarget_ = false;
  Ref<Animator> anim_;
};

}  // namespace hush
