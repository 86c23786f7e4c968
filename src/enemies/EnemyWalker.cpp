/*
 * Moves an object in a straight line to a point that Start reads once, then destroys its parent,
 * or the object itself if it has none. FixedUpdate does nothing until Start has found a target.
 */
#include "enemies/EnemyWalker.h"

#include "platform/anim/Animator.h"
#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"

namespace hush {

void EnemyWalker::Reflect(TypeBuilder<EnemyWalker>& t) {
  t.Field("targetTrans", &EnemyWalker::targetTrans).Field("walkSpeed", &EnemyWalker::walkSpeed);
}

void EnemyWalker::Start() {
  anim_ = GetComponentInChildren<Animator>(true);
  GameObject* t = targetTrans.get();
  if (!t) {
    log::Warning("{}: EnemyWalker has no targetTrans; it stays where it is", gameObject().path());
    return;
  }
  target_ = t->transform().position();
  target_.y = transform().position().y;
  hasTarget_ = true;
}

void EnemyWalker::FixedUpdate() {
  if (!hasTarget_) return;
  Transform& tr = transform();
  Vec3 to = target_ - tr.position();
  to.y = 0;
  // The 0.05 margin also keeps the normalize calls below away from a zero vector.
  if (glm::length(to) <= 0.05f) {
    // Cleared first, so a further step before the object is gone does nothing.
    hasTarget_ = false;
    Destroy(gameObject().parent() ? gameObject().parent() : &gameObject());
    return;
  }
  tr.SetRotation(LookRotation(glm::normalize(to)));
  if (Animator* a = anim_.get()) a->Play("walk");
  const float step = walkSpeed * engine().clock().fixedDeltaTime();
  // Never past the target: a long step would overshoot and turn it round forever.
  tr.SetPosition(tr.position() + glm::normalize(to) * std::min(step, glm::length(to)));
}

}  // namespace hush
