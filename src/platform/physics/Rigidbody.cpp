/*
 * Carries a component's settings and pushes over to its Bullet body. Setters store the value first
 * and touch the body only while one exists, so settings made earlier are kept in the fields. Mass
 * and the kinematic switch ask the world to rebuild the body, while drag and gravity are applied
 * in place. Force and torque calls need a live, non-kinematic body and otherwise do nothing.
 */
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"

namespace hush {

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  // The destructor's body runs before body_ and the shapes are freed, so the world can still reach
  // them while it lets go.
  if (world_) world_->RemoveBody(*this);
}

void Rigidbody::Reflect(TypeBuilder<Rigidbody>& t) {
  t.Field("mass", &Rigidbody::mass_)
      .Field("drag", &Rigidbody::drag_)
      .Field("angularDrag", &Rigidbody::angularDrag_)
      .Field("useGravity", &Rigidbody::useGravity_)
      .Field("isKinematic", &Rigidbody::isKinematic_)
      .Field("velocity", &Rigidbody::velocity_)
      .Field("angularVelocity", &Rigidbody::angularVelocity_)
      .Method("WakeUp", &Rigidbody::WakeUp)
      .Method("Sleep", &Rigidbody::Sleep);
}

void Rigidbody::OnEnable() {
  engine().System<PhysicsWorld>().AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->RemoveBody(*this);
}

void Rigidbody::SetMass(float kg) {
  // Bullet reads a mass of 0 as a static body, so 0 and negative input become 1e-4.
  mass_ = std::max(kg, 1e-4f);
  if (world_) world_->RebuildBody(*this);
}

void Rigidbody::SetDrag(float d) {
  drag_ = std::max(d, 0.0f);
  ApplyDamping();
}

void Rigidbody::SetAngularDrag(float d) {
  angularDrag_ = std::max(d, 0.0f);
  ApplyDamping();
}

void Rigidbody::SetUseGravity(bool on) {
  useGravity_ = on;
  ApplyMassAndGravity();
}

void Rigidbody::SetIsKinematic(bool on) {
  if (isKinematic_ == on) return;
  isKinematic_ = on;
  if (world_) world_->RebuildBody(*this);
}

Vec3 Rigidbody::velocity() const {
  return body_ ? FromBt(body_->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
  velocity_ = v;
  if (body_ && !isKinematic_) {
    body_->setLinearVelocity(ToBt(v));
    // Bullet does not move a sleeping body, so a non-zero velocity must wake it. A zero one leaves
    // a resting body at rest.
    if (glm::dot(v, v) > 0) body_->activate(true);
  }
}

Vec3 Rigidbody::angularVelocity() const {
  return body_ ? FromBt(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  angularVelocity_ = w;
  if (body_ && !isKinematic_) {
    body_->setAngularVelocity(ToBt(w));
    if (glm::dot(w, w) > 0) body_->activate(true);
  }
}

Vec3 Rigidbody::position() const {
  return body_ ? FromBt(body_->getWorldTransform().getOrigin()) : transform().position();
}

Quat Rigidbody::rotation() const {
  return body_ ? FromBt(body_->getWorldTransform().getRotation()) : transform().rotation();
}

void Rigidbody::AddForce(const Vec3& f, ForceMode mode) {
  if (!body_ || isKinematic_) return;
  const btVector3 v = ToBt(f);
  switch (mode) {
    case ForceMode::Force:
      body_->applyCentralForce(v);
      break;
    case ForceMode::Acceleration:
      // Bullet divides the force by the mass again: for mass 2 and acceleration 3 it gets 6, and
      // the body gains 3 units/s².
      body_->applyCentralForce(v * mass_);
      break;
    case ForceMode::Impulse:
      body_->applyCentralImpulse(v);
      break;
    case ForceMode::VelocityChange:
      body_->setLinearVelocity(body_->getLinearVelocity() + v);
      break;
  }
  body_->activate(true);
}

void Rigidbody::AddRelativeForce(const Vec3& f, ForceMode mode) {
  AddForce(rotation() * f, mode);
}

void Rigidbody::AddTorque(const Vec3& t, ForceMode mode) {
  if (!body_ || isKinematic_) return;
  const btVector3 v = ToBt(t);
  switch (mode) {
    case ForceMode::Force:
      body_->applyTorque(v);
      break;
    case ForceMode::Impulse:
      body_->applyTorqueImpulse(v);
      break;
    case ForceMode::Acceleration: {
      // Torque that gives this angular acceleration whatever the inertia.
      const btMatrix3x3& invI = body_->getInvInertiaTensorWorld();
      // With an inverse inertia of 0.25 about an axis, the inverse is 4, so an angular
      // acceleration of 3 becomes a torque of 12.
      if (std::abs(invI.determinant()) > 1e-12) body_->applyTorque(invI.inverse() * v);
      break;
    }
    case ForceMode::VelocityChange:
      body_->setAngularVelocity(body_->getAngularVelocity() + v);
      break;
  }
  body_->activate(true);
}

void Rigidbody::AddRelativeTorque(const Vec3& t, ForceMode mode) {
  AddTorque(rotation() * t, mode);
}

void Rigidbody::AddForceAtPosition(const Vec3& f, const Vec3& point, ForceMode mode) {
  if (!body_ || isKinematic_) return;
  // Bullet wants the arm from the centre of mass, in world axes. A force of 10 acting at right
  // angles to an arm of 2 adds a torque of 20.
  const btVector3 rel = ToBt(point) - body_->getCenterOfMassPosition();
  const btVector3 v = ToBt(f);
  switch (mode) {
    case ForceMode::Force:
      body_->applyForce(v, rel);
      break;
    case ForceMode::Acceleration:
      body_->applyForce(v * mass_, rel);
      break;
    case ForceMode::Impulse:
      body_->applyImpulse(v, rel);
      break;
    case ForceMode::VelocityChange:
      // The mass cancels only in the straight-line part; the spin still depends on the body's
      // inertia.
      body_->applyImpulse(v * mass_, rel);
      break;
  }
  body_->activate(true);
}

bool Rigidbody::IsSleeping() const {
  if (!body_ || isKinematic_) return false;
  return body_->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::Sleep() {
  if (!body_ || isKinematic_) return;
  // Clearing both velocities keeps the body from resuming its old motion when it is woken.
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  body_->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (body_ && !isKinematic_) body_->activate(true);
}

void Rigidbody::MovePosition(const Vec3& p) {
  // Only records the target; a second call before the step uses it replaces the first.
  pendingPosition_ = p;
  hasPendingPosition_ = true;
}

void Rigidbody::MoveRotation(const Quat& q) {
  pendingRotation_ = q;
  hasPendingRotation_ = true;
}

void Rigidbody::ApplyDamping() {
  if (!body_) return;
  // Bullet damps by (1 - d)^dt; match the usual 1 / (1 + drag * dt) per step.
  const float dt = engine().clock().fixedDeltaTime();
  // Solves (1 - d)^dt = 1 / (1 + drag * dt) for d. With drag 1 and dt 0.02 a step keeps 1 / 1.02 =
  // 0.980 of the speed, and 0.980 to the power 50 is about 0.37, so d is about 0.63.
  auto convert = [dt](float drag) { return 1.0f - std::pow(1.0f / (1.0f + drag * dt), 1.0f / dt); };
  body_->setDamping(std::clamp(convert(drag_), 0.0f, 1.0f),
                    std::clamp(convert(angularDrag_), 0.0f, 1.0f));
}

void Rigidbody::ApplyMassAndGravity() {
  if (!body_) return;
  // Zero is written explicitly, so gravity set earlier does not linger after the switch goes off.
  body_->setGravity(useGravity_ && !isKinematic_ && world_ ? ToBt(world_->gravity())
                                                           : btVector3(0, 0, 0));
}

Collider* Rigidbody::ColliderAt(int childIndex) const {
  if (colliders_.empty()) return nullptr;
  // An index outside the list, such as -1, falls back to the first collider. With three colliders,
  // 2 gives the third and 3 gives the first.
  if (childIndex < 0 || childIndex >= static_cast<int>(colliders_.size())) return colliders_[0];
  return colliders_[static_cast<size_t>(childIndex)];
}

}  // namespace hush
