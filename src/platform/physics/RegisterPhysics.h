#pragma once
// Registers the physics component types with a registry (the app and tests call it).

namespace hush {

class TypeRegistry;

/// Collider, BoxCollider, SphereCollider, CapsuleCollider, MeshCollider, Rigidbody and
/// CharacterController.
void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace hush
