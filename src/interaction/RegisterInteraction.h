#pragma once
// Registers the interaction folder's component types.

namespace hush {

class TypeRegistry;

void RegisterInteractionTypes(TypeRegistry& r);

}  // namespace hush
