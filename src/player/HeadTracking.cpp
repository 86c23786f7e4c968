/*
 * Registers this camera with the headset for as long as the component is enabled: enabling samples
 * the current local position as the rest pose, disabling unregisters it.
 */
#include "player/HeadTracking.h"

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "player/VrHeadset.h"

namespace hush {

void HeadTracking::Reflect(TypeBuilder<HeadTracking>& t) {
  t.Field("restPosition", &HeadTracking::restPosition);
}

void HeadTracking::OnEnable() {
  restPosition = transform().localPosition();
  engine().System<VrHeadset>().Track(*this, restPosition);
}

void HeadTracking::OnDisable() {
  engine().System<VrHeadset>().Untrack(*this);
}

}  // namespace hush
