#pragma once
// Registers the animation module's component types (Animator, Animation).

namespace hush {

class TypeRegistry;

void RegisterAnimTypes(TypeRegistry& registry);

}  // namespace hush
