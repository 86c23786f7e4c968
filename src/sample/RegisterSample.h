#pragma once
// Registers the components of the sample scenes.

namespace hush {
class TypeRegistry;
/// SandboxWalker.
void RegisterSampleTypes(TypeRegistry& registry);
}  // namespace hush
