#include "enemies/RegisterEnemies.h"

#include "enemies/Ghost.h"
#include "enemies/TriggerGhost.h"
#include "platform/reflect/TypeRegistry.h"

namespace hush {

void RegisterEnemiesTypes(TypeRegistry& r) {
  r.Register<Ghost>();
  r.Register<TriggerGhost>();
}

}  // namespace hush
