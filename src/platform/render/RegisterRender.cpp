/*
 * Hands the renderer's nine component types to the type registry in a single call. A further
 * component type needs both its include and its own Register line here before the registry knows
 * it.
 */
#include "platform/render/RegisterRender.h"

#include "platform/reflect/TypeRegistry.h"
#include "platform/render/CRTEffect.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshCombiner.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PostProcessProfile.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SpriteRenderer.h"

namespace hush {

void RegisterRenderTypes(TypeRegistry& r) {
  r.Register<Camera>();
  r.Register<Light>();
  r.Register<MeshRenderer>();
  r.Register<SpriteRenderer>();
  r.Register<RenderSettings>();
  r.Register<PostProcessProfile>();
  r.Register<PostProcessVolume>();
  r.Register<CRTEffect>();
  r.Register<MeshCombiner>();
}

}  // namespace hush
