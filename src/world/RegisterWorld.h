#pragma once
// The level world's component types: the area generator, the intro map, occlusion and
// light-map helpers.

namespace hush {
class TypeRegistry;
/// Registers every component type of src/world.
void RegisterWorldTypes(TypeRegistry& registry);
}  // namespace hush
