/*
 * Adds the animation component types to the registry it is given, keeping no state itself.
 */
#include "platform/anim/RegisterAnim.h"

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/reflect/TypeRegistry.h"

namespace hush {

void RegisterAnimTypes(TypeRegistry& registry) {
  registry.Register<Animator>();
  registry.Register<Animation>();
}

}  // namespace hush
