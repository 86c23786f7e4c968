#pragma once
// The game core's component types: Settings, Management, Stages and the scene helpers.

namespace hush {
class TypeRegistry;
/// Registers every component type of src/core.
void RegisterCoreTypes(TypeRegistry& registry);
}  // namespace hush
