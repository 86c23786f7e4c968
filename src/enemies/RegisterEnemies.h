#pragma once
// Registers the enemies folder's components.

namespace hush {
class TypeRegistry;
/// Every component of the enemies folder.
void RegisterEnemiesTypes(TypeRegistry& registry);
}  // namespace hush
