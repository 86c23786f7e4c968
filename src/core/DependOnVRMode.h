#pragma once
// Keeps its object only while the settings' useVR has a given value; without a settings
// object it is always switched off.

#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"

namespace hush {

class DependOnVRMode : public Behaviour {
  HUSH_COMPONENT(DependOnVRMode, Behaviour)
 public:
  static void Reflect(TypeBuilder<DependOnVRMode>& t);

  /// The value of useVR with which the object stays active.
  bool VRMode_ = false;

  // Decided in the first Update, like DependOnInputMode.
  void Update() override;

 private:
  bool decided_ = false;
};

}  // namespace hush
