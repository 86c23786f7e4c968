#pragma once
// The player's component types: Player, the motor, pushing, the developer camera marker.

namespace hush {
class TypeRegistry;
/// Registers every component type of src/player.
void RegisterPlayerTypes(TypeRegistry& registry);
}  // namespace hush
