#pragma once
// Registers the navigation component types: NavMeshSurface, NavMeshModifier, NavMeshAgent.

namespace hush {

class TypeRegistry;

void RegisterNavTypes(TypeRegistry& registry);

}  // namespace hush
