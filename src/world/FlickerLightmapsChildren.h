#pragma once
// Switches the copied light maps of a CopyLightmapChildren on and off at random pauses: baked
// light that flickers without a real light.

#include "platform/reflect/TypeOf.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"

namespace hush {

class CopyLightmapChildren;

class FlickerLightmapsChildren : public Behaviour {
  HUSH_COMPONENT(FlickerLightmapsChildren, Behaviour)
 public:
  static void Reflect(TypeBuilder<FlickerLightmapsChildren>& t);

  /// The copier on this object.
  Ref<CopyLightmapChildren> CLC_;
  /// Pause between switches, seconds, drawn uniformly in [min, max].
  float minPauseTime_ = 0.3f;
  float maxPauseTime_ = 3.0f;

  void Start() override;

 private:
  Routine Flicker();
};

}  // namespace hush
