#pragma once
// Registers the component types of every module, in the order of src/CMakeLists.txt (the
// definition is generated there, in the hush_modules library).

namespace hush {
class TypeRegistry;
void RegisterAllTypes(TypeRegistry& registry);
}  // namespace hush
