#pragma once
// The player's occlusion volume: a convex trigger shaped like the mesh of its own object
// (which is not drawn); every OcclusionObject it touches shows, every one it leaves may hide.

#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"
#include "roles/OcclusionColliderRole.h"

namespace hush {

class MeshCollider;

class ColliderOcclusion : public Behaviour, public OcclusionColliderRole {
  HUSH_COMPONENT(ColliderOcclusion, Behaviour)
 public:
  static void Reflect(TypeBuilder<ColliderOcclusion>& t);

  /// The trigger it made at start.
  Ref<MeshCollider> col_;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  void Report(Collider& other, bool entered);
};

}  // namespace hush
