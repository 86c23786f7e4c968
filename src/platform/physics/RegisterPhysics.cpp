/*
 * Hands the registry each physics component type by template argument alone, with no value passed,
 * so another component needs its own header and its own Register line here before this call covers
 * it.
 */
#include "platform/physics/RegisterPhysics.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/reflect/TypeRegistry.h"

namespace hush {

void RegisterPhysicsTypes(TypeRegistry& registry) {
  registry.Register<Collider>();
  registry.Register<BoxCollider>();
  registry.Register<SphereCollider>();
  registry.Register<CapsuleCollider>();
  registry.Register<MeshCollider>();
  registry.Register<Rigidbody>();
  registry.Register<CharacterController>();
}

}  // namespace hush
