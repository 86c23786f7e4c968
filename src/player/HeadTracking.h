#pragma once
// Marks a camera that follows the headset: while the VR subsystems run, its local rotation is
// the head's rotation and its local position its resting position plus the head's position
// (VrHeadset applies them at the start of each frame). Turning the view in VR turns the
// camera's parent.

#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"

namespace hush {

class HeadTracking : public Behaviour {
  HUSH_COMPONENT(HeadTracking, Behaviour)
 public:
  static void Reflect(TypeBuilder<HeadTracking>& t);

  /// Local position without the head's offset, taken when tracking starts.
  Vec3 restPosition{0, 0, 0};

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace hush
