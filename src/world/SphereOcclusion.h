#pragma once
// A spherical trigger as large as the main camera's far clip distance: renderers switch on as
// they come into its range and off as they leave (no counting: the last event wins).

#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"

namespace hush {

class SphereCollider;

class SphereOcclusion : public Behaviour {
  HUSH_COMPONENT(SphereOcclusion, Behaviour)
 public:
  static void Reflect(TypeBuilder<SphereOcclusion>& t);

  /// The sphere collider on this object.
  Ref<SphereCollider> col_;

  void Awake() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  void Switch(Collider& other, bool on);
};

}  // namespace hush
