#pragma once
// Registers the light effects.

namespace hush {
class TypeRegistry;
/// Every light effect component.
void RegisterLightsTypes(TypeRegistry& registry);
}  // namespace hush
