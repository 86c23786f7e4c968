#pragma once
// Registers the scripted events' component types.

namespace hush {

class TypeRegistry;

void RegisterEventsTypes(TypeRegistry& r);

}  // namespace hush
