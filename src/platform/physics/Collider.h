#pragma once
// Base of every collider: a shape on an object that rays hit, bodies rest on and trigger zones
// sense. It follows its object's transform and activation; `enabled` false takes it out of
// the world. Colliders on an object with a Rigidbody, or below one, move with that body.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/mesh/Bounds.h"
#include "platform/physics/PhysicsProxy.h"
#include "platform/scene/Component.h"

class btCollisionObject;
class btTriangleMesh;
class btCollisionShape;

namespace hush {

class PhysicsWorld;
class Rigidbody;
template <typename T>
class TypeBuilder;

/// The primitive a collider is made of.
enum class ShapeKind : uint8_t { Box, Sphere, Capsule, Hull, TriangleMesh };

/// A collider's shape with its object's scale applied, posed in the world.
struct WorldShape {
  ShapeKind kind = ShapeKind::Box;
  /// World centre of the shape.
  Vec3 position{0, 0, 0};
  /// World rotation of the shape.
  Quat rotation{1, 0, 0, 0};
  /// Box half size (also the local bounds of hulls and meshes, around `position`).
  Vec3 halfExtents{0, 0, 0};
  /// Sphere or capsule radius.
  float radius = 0;
  /// Capsule: half the length of the segment between the two cap centres.
  float halfSegment = 0;
  /// Capsule axis in the shape's frame: 0 x, 1 y, 2 z.
  int axis = 1;
  /// Hulls and meshes: centre of the mesh's bounds in the shape's frame (scaled).
  Vec3 boundsCenter{0, 0, 0};

  /// The capsule's segment end points, world space.
  void Segment(Vec3& a, Vec3& b) const;
  /// Box around the shape, world space.
  Bounds WorldBounds() const;
};

class Collider : public Behaviour {
  HUSH_COMPONENT(Collider, Behaviour)
 public:
  Collider();
  ~Collider() override;
  static void Reflect(TypeBuilder<Collider>& t);

  /// A trigger senses overlaps (OnTrigger*) and stops nothing.
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool on);
  /// Box around the collider in world space, from the transform as it is now.
  Bounds bounds() const;
  /// The body this collider moves with (on its object or the nearest above), or null.
  Rigidbody* attachedRigidbody() const;
  /// The shape as the world sees it now (scale applied).
  WorldShape worldShape() const;
  /// Appends the surface in world space, three vertices per triangle wound outwards (for
  /// the navigation baker).
  virtual void AppendWorldTriangles(std::vector<Vec3>& out) const;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  /// The shape in the object's local frame before scale: kind, centre and sizes.
  struct LocalShape {
    ShapeKind kind = ShapeKind::Box;
    Vec3 center{0, 0, 0};
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};
    float radius = 0.5f;
    float height = 2.0f;  // capsule, caps included
    int axis = 1;
  };
  virtual LocalShape localShape() const = 0;
  /// Bullet's shape for the world shape (scale applied); `onDynamicBody` when a simulated body
  /// carries it. Mesh colliders override.
  virtual std::unique_ptr<btCollisionShape> BuildShape(const WorldShape& s,
                                                       bool onDynamicBody) const;
  /// Upright shapes ignore the object's rotation (the character controller's capsule).
  bool upright_ = false;
  /// Tells the world that the size or kind of the shape changed.
  void ShapeChanged();
  PhysicsWorld* world() const { return world_; }

  bool isTrigger_ = false;

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;
  friend class ContactTracker;
  friend class ShapeQuery;
  friend class CharacterController;
  friend class StaticTree;

  PhysicsWorld* world_ = nullptr;  // set while registered
  int slot_ = -1;                  // index in the world's collider table while registered
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> object_;  // standalone objects only
  PhysicsProxy proxy_;
  Rigidbody* body_ = nullptr;  // the body whose compound holds this collider
  int childIndex_ = -1;
  WorldShape posed_{};         // posed at the last sync
  Vec3 scale_{1, 1, 1};        // lossy scale the Bullet shape was built for
  uint32_t seenChange_ = ~0u;  // transform change count at the last sync
  int seenLayer_ = -1;
  int treeSlot_ = -1;   // in the world's tree of still colliders
  int looseSlot_ = -1;  // in the world's list of colliders outside that tree
  int pairCount_ = 0;   // contact pairs the tracker holds for it
};

}  // namespace hush
