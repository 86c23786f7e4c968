/*
 * Hands the navigation component types to the given registry, the modifier volume included;
 * another component type for this group needs its own Register call in the list.
 */
#include "platform/nav/RegisterNav.h"

#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshDebugView.h"
#include "platform/nav/NavMeshModifier.h"
#include "platform/nav/NavMeshModifierVolume.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/reflect/TypeRegistry.h"

namespace hush {

void RegisterNavTypes(TypeRegistry& registry) {
  registry.Register<NavMeshSurface>();
  registry.Register<NavMeshModifier>();
  registry.Register<NavMeshModifierVolume>();
  registry.Register<NavMeshAgent>();
  registry.Register<NavMeshDebugView>();
}

}  // namespace hush
