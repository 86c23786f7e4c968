/*
 * Hands the world's component types one by one to the registry the caller passes in, and keeps no
 * state of its own.
 */
#include "world/RegisterWorld.h"

#include "platform/reflect/TypeRegistry.h"
#include "world/Circles.h"
#include "world/ColliderOcclusion.h"
#include "world/CopyLightmap.h"
#include "world/CopyLightmapChildren.h"
#include "world/FlickerLightmapsChildren.h"
#include "world/FlickerSprite.h"
#include "world/IntroMap.h"
#include "world/MapSector.h"
#include "world/OcclusionCamera.h"
#include "world/OcclusionObject.h"
#include "world/ProcedualAreaGenerator.h"
#include "world/ProcedualConnector.h"
#include "world/RandomTexture.h"
#include "world/SphereOcclusion.h"

namespace hush {

// A new component type needs both its include above and a Register line here. TagSearch has
// neither, being a plain class of static functions and not a component.
void RegisterWorldTypes(TypeRegistry& r) {
  r.Register<ProcedualAreaGenerator>();
  r.Register<ProcedualConnector>();
  r.Register<IntroMap>();
  r.Register<MapSector>();
  r.Register<OcclusionObject>();
  r.Register<ColliderOcclusion>();
  r.Register<SphereOcclusion>();
  r.Register<OcclusionCamera>();
  r.Register<CopyLightmap>();
  r.Register<CopyLightmapChildren>();
  r.Register<FlickerLightmapsChildren>();
  r.Register<FlickerSprite>();
  r.Register<Circles>();
  r.Register<RandomTexture>();
}

}  // namespace hush
