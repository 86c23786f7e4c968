/*
 * Adds the seven component types of the core to the given registry in one call; a new core
 * component needs its own line here and its header above.
 */
#include "core/RegisterCore.h"

#include "core/DependOnInputMode.h"
#include "core/DependOnVRMode.h"
#include "core/Management.h"
#include "core/OnStartLoadLevel.h"
#include "core/ReturnToMenu.h"
#include "core/Settings.h"
#include "core/Stages.h"
#include "platform/reflect/TypeRegistry.h"

namespace hush {

void RegisterCoreTypes(TypeRegistry& r) {
  r.Register<Settings>();
  r.Register<Management>();
  r.Register<Stages>();
  r.Register<DependOnInputMode>();
  r.Register<DependOnVRMode>();
  r.Register<OnStartLoadLevel>();
  r.Register<ReturnToMenu>();
}

}  // namespace hush
