#pragma once
// Input has no scene components of its own: scenes reach it through InputSystem. The
// registration call exists so every module is set up the same way.

namespace hush {
class TypeRegistry;
/// Registers the input module's component types (none today).
void RegisterInputTypes(TypeRegistry& registry);
}  // namespace hush
