/*
 * Builds a trigger collider at start and passes its enter and exit events, through one shared
 * filter, to the occlusion object on the other collider's own game object.
 */
#include "world/ColliderOcclusion.h"

#include "platform/physics/MeshCollider.h"
#include "platform/reflect/TypeBuilder.h"
#include "world/OcclusionObject.h"

namespace hush {

void ColliderOcclusion::Reflect(TypeBuilder<ColliderOcclusion>& t) {
  t.Field("_col", &ColliderOcclusion::col_).Plays<OcclusionColliderRole>();
}

void ColliderOcclusion::Start() {
  // A collider already referenced here is kept as it is, so no second one is added and its convex
  // and trigger settings are not touched.
  if (col_) return;
  MeshCollider* col = gameObject().AddComponent<MeshCollider>();
  col->SetConvex(true);
  col->SetIsTrigger(true);
  col_ = col;
}

void ColliderOcclusion::Report(Collider& other, bool entered) {
  // Layer 2 carries what must never change visibility (the player's own volumes).
  if (other.gameObject().layer() == 2) return;
  if (OcclusionObject* o = other.gameObject().GetComponent<OcclusionObject>())
    o->UpdateCol(entered);
}

void ColliderOcclusion::OnTriggerEnter(Collider& other) {
  Report(other, true);
}

void ColliderOcclusion::OnTriggerExit(Collider& other) {
  Report(other, false);
}

}  // namespace hush
