#pragma once
// The enemies' component types: the ghost and her noise makers.

namespace hush {
class TypeRegistry;
/// Registers every component type of src/enemies.
void RegisterEnemiesTypes(TypeRegistry& registry);
}  // namespace hush
