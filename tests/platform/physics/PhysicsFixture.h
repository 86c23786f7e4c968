#pragma once
// Shared pieces of the physics tests: a headless world with the physics types, and a
// component that records every contact call it receives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RegisterPhysics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/reflect/TypeBuilder.h"

namespace hush::test {

/// Logs "Enter:Other", "Stay:Other", "Exit:Other", "CEnter:Other", ... by the other object's name.
class ContactLog : public Behaviour {
  HUSH_COMPONENT(ContactLog, Behaviour)
 public:
  void OnTriggerEnter(Collider& other) override { Add("Enter", other); }
  void OnTriggerStay(Collider& other) override { Add("Stay", other); }
  void OnTriggerExit(Collider& other) override { Add("Exit", other); }
  void OnCollisionEnter(const Collision& c) override {
    Add("CEnter", *c.collider);
    lastCollision = c;
    contacts.assign(c.contacts.begin(), c.contacts.end());
  }
  void OnCollisionStay(const Collision& c) override { Add("CStay", *c.collider); }
  void OnCollisionExit(const Collision& c) override { Add("CExit", *c.collider); }

  int Count(const std::string& what) const {
    int n = 0;
    for (const auto& e : events) n += e == what;
    return n;
  }
  std::vector<std::string> events;
  Collision lastCollision;
  std::vector<ContactPoint> contacts;

 private:
  void Add(const char* kind, Collider& other) {
    events.push_back(std::string(kind) + ":" + other.gameObject().name());
  }
};

/// A world with the physics types registered and a floor helper.
class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() {
    RegisterPhysicsTypes(world->types());
    world->types().Register<ContactLog>();
  }
  PhysicsWorld& physics() { return world->System<PhysicsWorld>(); }
  GameObject* Make(const std::string& name, const Vec3& pos, GameObject* parent = nullptr) {
    GameObject* o = world->CreateObject(name, parent);
    o->transform().SetPosition(pos);
    return o;
  }
  /// A static box.
  BoxCollider* Box(const std::string& name, const Vec3& pos, const Vec3& size,
                   GameObject* parent = nullptr) {
    GameObject* o = Make(name, pos, parent);
    auto* b = o->AddComponent<BoxCollider>();
    b->SetSize(size);
    return b;
  }
  /// A 20 x 1 x 20 floor whose top is at y = 0.
  BoxCollider* Floor() { return Box("Floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20)); }

  TestWorld world;
};

}  // namespace hush::test
