#pragma once
// Registers the navigation component types: NavMeshSurface, NavMeshModifier, NavMeshAgent,
// NavMeshDebugView.

namespace hush {

class TypeRegistry;

void RegisterNavTypes(TypeRegistry& registry);

}  // namespace hush
