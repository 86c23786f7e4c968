/*
 * Registers the component with no fields, as it holds no state.
 */
#include "world/OcclusionCamera.h"

#include "platform/reflect/TypeBuilder.h"

namespace hush {

void OcclusionCamera::Reflect(TypeBuilder<OcclusionCamera>&) {}

}  // namespace hush
