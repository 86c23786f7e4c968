#pragma once
// Shows a hint object while no headset controller is connected.

#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"

namespace hush {

class OculusGamepadCheck : public Behaviour {
  HUSH_COMPONENT(OculusGamepadCheck, Behaviour)
 public:
  static void Reflect(TypeBuilder<OculusGamepadCheck>& t);

  /// The hint.
  Ref<GameObject> Text_;
  /// The hint is shown.
  bool ShowText_ = false;

  void Start() override;
  void Update() override;

 private:
  void SetShown(bool show);
};

}  // namespace hush
