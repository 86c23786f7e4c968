#pragma once
// Marks the camera the occlusion set-up belongs to; it does nothing itself.

#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"

namespace hush {

class OcclusionCamera : public Behaviour {
  HUSH_COMPONENT(OcclusionCamera, Behaviour)
 public:
  static void Reflect(TypeBuilder<OcclusionCamera>& t);
};

}  // namespace hush
