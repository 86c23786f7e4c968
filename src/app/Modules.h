#pragma once
// Registers the component types of every module this binary was built with.

namespace hush {
class TypeRegistry;
void RegisterAllTypes(TypeRegistry& registry);
}  // namespace hush
