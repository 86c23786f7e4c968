/*
 * Leaves the registry untouched, since there is nothing to register.
 */
#include "platform/input/RegisterInput.h"

#include "platform/reflect/TypeRegistry.h"

namespace hush {

void RegisterInputTypes(TypeRegistry& /*registry*/) {}

}  // namespace hush
