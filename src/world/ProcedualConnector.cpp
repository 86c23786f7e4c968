/*
 * Counts colliders through the trigger's enter and exit events, both filtered by the same Ignored
 * test, so an ignored object moves the count in neither direction.
 */
#include "world/ProcedualConnector.h"

#include "platform/base/Math.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/TypeBuilder.h"

namespace hush {

void ProcedualConnector::Reflect(TypeBuilder<ProcedualConnector>& t) {
  t.Field("_Collisions", &ProcedualConnector::Collisions_)
      .Field("_RoomConnector", &ProcedualConnector::RoomConnector_);
}

bool ProcedualConnector::Ignored(const Collider& other) const {
  const GameObject* parent = other.gameObject().parent();
  const GameObject* grand = parent ? parent->parent() : nullptr;
  // Keeps two missing grandparents from comparing equal: a collider at the root or one level below
  // it is counted.
  if (!grand) return false;
  const GameObject* ownParent = gameObject().parent();
  return ownParent && ownParent->parent() == grand;
}

void ProcedualConnector::OnTriggerEnter(Collider& other) {
  // The count starts where the level put it, which may be an end of int.
  if (!Ignored(other)) Collisions_ = SaturatingAdd(Collisions_, 1);
}

void ProcedualConnector::OnTriggerExit(Collider& other) {
  if (!Ignored(other)) Collisions_ = SaturatingAdd(Collisions_, -1);
}

}  // namespace hush
