#pragma once
// A rigid body: makes its object (and the colliders on it and below it) move under gravity,
// forces and contacts. The simulation writes the pose back to the transform every physics
// step; a transform moved by code teleports the body. Kinematic bodies follow their
// transform and push dynamic bodies out of the way.

#include <memory>
#include <vector>

#include "platform/base/Math.h"
#include "platform/physics/PhysicsProxy.h"
#include "platform/scene/Component.h"

class btCollisionShape;
class btCompoundShape;
class btRigidBody;

namespace hush {

class Collider;
class PhysicsWorld;
template <typename T>
class TypeBuilder;

/// How AddForce and friends apply their vector.
enum class ForceMode : uint8_t {
  Force,           // newtons, spread over the step: changes velocity by f / mass * dt
  Acceleration,    // units/s², spread over the step, mass ignored
  Impulse,         // newton-seconds, at once: changes velocity by f / mass
  VelocityChange,  // units/s, at once, mass ignored
};

class Rigidbody : public Component {
  HUSH_COMPONENT(Rigidbody, Component)
 public:
  Rigidbody();
  ~Rigidbody() override;
  static void Reflect(TypeBuilder<Rigidbody>& t);

  /// Kilograms; limit: > 0 (smaller values become 1e-4).
  float mass() const { return mass_; }
  void SetMass(float kg);
  /// Linear drag per second; 0 none; limit: >= 0.
  float drag() const { return drag_; }
  void SetDrag(float d);
  /// Angular drag per second; limit: >= 0.
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d);
  /// Whether world gravity pulls the body.
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool on);
  /// A kinematic body ignores forces and follows its transform.
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool on);

  /// World velocity of the body's origin, units/s.
  Vec3 velocity() const;
  void SetVelocity(const Vec3& v);
  /// World angular velocity, radians/s.
  Vec3 angularVelocity() const;
  void SetAngularVelocity(const Vec3& w);
  /// World pose of the body (its object's origin).
  Vec3 position() const;
  Quat rotation() const;

  /// Adds a force through the body's origin, world axes.
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  /// Same in the body's own axes.
  void AddRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  /// Adds a torque, world axes (newton-metres for Force).
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  /// Same in the body's own axes.
  void AddRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  /// Adds a force at a world point: a push through the origin plus the torque it makes.
  void AddForceAtPosition(const Vec3& force, const Vec3& point, ForceMode mode = ForceMode::Force);

  /// True while the simulation lets the body rest (nothing moves it).
  bool IsSleeping() const;
  /// Puts the body to rest until something touches or pushes it.
  void Sleep();
  void WakeUp();
  /// Moves the body to a world position at the next physics step (kinematic bodies sweep
  /// there and push what is in the way; dynamic ones are placed).
  void MovePosition(const Vec3& p);
  /// Same for the rotation.
  void MoveRotation(const Quat& q);

  /// Colliders whose shapes make up the body (triggers excluded).
  const std::vector<Collider*>& colliders() const { return colliders_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class Collider;
  friend class ContactTracker;

  void ApplyDamping();
  void ApplyMassAndGravity();
  Collider* ColliderAt(int childIndex) const;

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  Vec3 velocity_{0, 0, 0};  // mirrors the simulation after each step (for the dump)
  Vec3 angularVelocity_{0, 0, 0};

  PhysicsWorld* world_ = nullptr;  // set while registered
  int slot_ = -1;
  std::unique_ptr<btRigidBody> body_;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btCollisionShape> placeholder_;  // shape while no solid collider is attached
  std::vector<Collider*> colliders_;               // compound children, in child order
  std::vector<Collider*> triggers_;                // trigger colliders carried along
  PhysicsProxy proxy_;
  uint32_t seenChange_ = ~0u;
  Vec3 preStepVelocity_{0, 0, 0};
  Vec3 pendingPosition_{0, 0, 0};
  Quat pendingRotation_{1, 0, 0, 0};
  bool hasPendingPosition_ = false;
  bool hasPendingRotation_ = false;
  bool inWorld_ = false;
};

}  // namespace hush
