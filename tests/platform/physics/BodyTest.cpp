/*
 * Checks how Rigidbody behaves in a running world: a test builds colliders and bodies in code,
 * from inline scene JSON or from a named scene, lets time pass, then reads back transforms,
 * velocities and raycasts. Most tests advance the world by frames or seconds, while the force and
 * torque tests call OnPhysicsStep themselves so that exactly one step lies between a push and its
 * check. Expected resting heights come from a floor top at y = 0, so a ball of radius 0.5 settles
 * with its centre at 0.5.
 */
#include "PhysicsFixture.h"

namespace hush::test {
namespace {

class BodyTest : public PhysicsTest {
 protected:
  Rigidbody* Ball(const std::string& name, const Vec3& pos, float radius = 0.5f) {
    GameObject* o = Make(name, pos);
    o->AddComponent<SphereCollider>()->SetRadius(radius);
    return o->AddComponent<Rigidbody>();
  }
};

TEST_F(BodyTest, DroppedSphereComesToRestOnTheFloor) {
  Floor();
  Rigidbody* rb = Ball("Ball", Vec3(0, 3, 0));
  // The ball drops 2.5 units, which takes about sqrt(2 * 2.5 / 9.81) = 0.71 s, so more than a
  // second is left for it to settle.
  world.Seconds(2.0f);
  EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.03f) << "resting on the floor, not in it";
  EXPECT_LT(glm::length(rb->velocity()), 0.05f);
  EXPECT_NEAR(rb->transform().position().x, 0, 1e-3f);
}

TEST_F(BodyTest, SceneFileBodyRestsWithinTwoSeconds) {
  ASSERT_TRUE(world.Load(R"({ "scene": "Drop", "objects": [
    { "name": "Floor", "position": [0, -0.5, 0],
      "components": [ { "type": "BoxCollider", "size": [20, 1, 20] } ] },
    { "name": "Sphere", "position": [0, 4, 0],
      "components": [ { "type": "SphereCollider", "radius": 0.5 },
                      { "type": "Rigidbody", "mass": 2, "drag": 0.1 } ] } ] })"));
  world.Seconds(2.0f);
  const GameObject* s = world.Find("/Sphere");
  EXPECT_NEAR(s->transform().position().y, 0.5f, 0.03f);
  EXPECT_LT(glm::length(s->GetComponent<Rigidbody>()->velocity()), 0.05f);
}

TEST_F(BodyTest, SandboxSceneSettles) {
  ASSERT_TRUE(world->scenes().LoadSceneNow("PhysicsSandbox").ok);
  world.Seconds(2.0f);
  const GameObject* s = world.Find("/Sphere");
  ASSERT_NE(s, nullptr);
  EXPECT_NEAR(s->transform().position().y, 0.5f, 0.03f);
  const GameObject* top = world.Find("/Box_2");
  EXPECT_GT(top->transform().position().y, 0.4f)
      << "the stacked box is held up, by the floor at least";
  EXPECT_LT(glm::length(top->GetComponent<Rigidbody>()->velocity()), 0.5f);
}

TEST_F(BodyTest, ForceModesChangeVelocityAsDocumented) {
  struct Case {
    ForceMode mode;
    float expected;  // x velocity after one step, for 10 applied to a 2 kg body
  };
  // Force and Acceleration are scaled by the step length, so their expected values hold for a
  // single step of exactly this dt. Force and Impulse also divide by the mass of 2, which the
  // other two modes ignore.
  const float dt = world->clock().fixedDeltaTime();
  const Case cases[] = {{ForceMode::Force, 10 / 2.0f * dt},
                        {ForceMode::Acceleration, 10 * dt},
                        {ForceMode::Impulse, 10 / 2.0f},
                        {ForceMode::VelocityChange, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // A fresh world for each mode keeps velocity from one case out of the next. It doesn't come
    // from the fixture's member, so the physics types are registered here by hand.
    TestWorld w;
    RegisterPhysicsTypes(w->types());
    GameObject* o = w->CreateObject("Body");
    o->AddComponent<BoxCollider>();
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetMass(2);
    rb->SetUseGravity(false);
    rb->AddForce(Vec3(10, 0, 0), c.mode);
    w->System<PhysicsWorld>().OnPhysicsStep(dt);
    EXPECT_NEAR(rb->velocity().x, c.expected, 1e-3f);
    EXPECT_NEAR(rb->velocity().y, 0, 1e-5f) << "no gravity";
  }
}

TEST_F(BodyTest, TorqueAndOffCentreForcesSpinTheBody) {
  GameObject* o = Make("Body", Vec3(0));
  o->AddComponent<BoxCollider>();
  auto* rb = o->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  rb->AddTorque(Vec3(0, 1, 0), ForceMode::VelocityChange);
  physics().OnPhysicsStep(0.02f);
  EXPECT_NEAR(rb->angularVelocity().y, 1, 0.01f);  // less a little angular drag
  // Clears the spin left by the torque, so that the sign checked below comes from the off-centre
  // push alone. With the offset (1, 0, 0) and the push (0, 0, 1), the cross product gives a torque
  // of (0, -1, 0).
  rb->SetAngularVelocity(Vec3(0));
  // A push at +x towards +z turns the body about -y... and moves it along +z.
  rb->AddForceAtPosition(Vec3(0, 0, 1), Vec3(1, 0, 0), ForceMode::Impulse);
  physics().OnPhysicsStep(0.02f);
  EXPECT_GT(rb->velocity().z, 0.5f);
  EXPECT_LT(rb->angularVelocity().y, -0.1f);
  rb->SetAngularVelocity(Vec3(0));
  // The body has turned only slightly, about y, so its own z axis still lies close to the world's
  // z and the world-space check can expect nearly 1.
  rb->AddRelativeTorque(Vec3(0, 0, 1), ForceMode::VelocityChange);
  physics().OnPhysicsStep(0.02f);
  EXPECT_NEAR(rb->angularVelocity().z, 1, 0.01f);
}

TEST_F(BodyTest, GravityCanBeSwitchedOffAndDragSlows) {
  Rigidbody* floating = Ball("Float", Vec3(0, 5, 0));
  floating->SetUseGravity(false);
  Rigidbody* falling = Ball("Fall", Vec3(5, 5, 0));
  Rigidbody* dragged = Ball("Drag", Vec3(-5, 5, 0));
  // Drag balances gravity at v = 9.81 / 5, about 1.96 units/s, and one second is long enough to
  // come within a percent of it. The bounds of 1.5 and 2.5 bracket that speed.
  dragged->SetDrag(5);
  world.Seconds(1.0f);
  EXPECT_NEAR(floating->transform().position().y, 5, 1e-4f);
  EXPECT_NEAR(falling->velocity().y, -9.81f, 0.3f);
  EXPECT_GT(dragged->velocity().y, -2.5f) << "drag 5 holds the fall near g / 5";
  EXPECT_LT(dragged->velocity().y, -1.5f);
}

TEST_F(BodyTest, KinematicBodyFollowsItsTransformAndIgnoresForces) {
  Floor();
  Rigidbody* rb = Ball("Lift", Vec3(0, 3, 0));
  rb->SetIsKinematic(true);
  // This impulse must be dropped, not stored: if it were kept until the body turns dynamic below,
  // the ball would shoot upwards instead of coming to rest on the floor.
  rb->AddForce(Vec3(0, 100, 0), ForceMode::Impulse);
  world.Frames(10);
  EXPECT_EQ(rb->transform().position(), Vec3(0, 3, 0)) << "no gravity, no forces";
  rb->MovePosition(Vec3(1, 3, 0));
  world.Frames(2);
  EXPECT_EQ(rb->transform().position(), Vec3(1, 3, 0));
  RaycastHit hit;
  // The ray must meet the ball at its new place, with its top at 3 + 0.5 = 3.5, which shows that
  // queries follow a kinematic move.
  ASSERT_TRUE(physics().Raycast(Vec3(1, 10, 0), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.rigidbody, rb);
  EXPECT_NEAR(hit.point.y, 3.5f, 1e-3f);

  rb->SetIsKinematic(false);
  world.Seconds(2);
  EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.03f) << "dynamic again: it falls";
}

TEST_F(BodyTest, KinematicBodyPushesADynamicOne) {
  Floor();
  Rigidbody* pusher = Ball("Pusher", Vec3(-2, 0.5f, 0));
  pusher->SetIsKinematic(true);
  Rigidbody* box = Ball("Pushed", Vec3(0, 0.5f, 0));
  // Both bodies are balls of radius 0.5, so they touch when their centres are 1 apart, with the
  // pusher at x = -1. The moves add up to at most 2.5 units, ending at x = 0.5, which would drive
  // the other ball to about 1.5.
  for (int i = 0; i < 50; ++i) {
    pusher->MovePosition(pusher->transform().position() + Vec3(0.05f, 0, 0));
    world.Frames(1);
  }
  EXPECT_GT(box->transform().position().x, 0.4f);
}

TEST_F(BodyTest, ChildCollidersBelongToTheParentBody) {
  Floor();
  GameObject* root = Make("Cart", Vec3(0, 3, 0));
  auto* rb = root->AddComponent<Rigidbody>();
  // The root has no collider of its own and gets its body first. Colliders added later on children
  // must still join that body.
  Box("Wheel", Vec3(1, 3, 0), Vec3(0.5f), root);
  Box("Seat", Vec3(-1, 3, 0), Vec3(0.5f), root);
  ASSERT_EQ(rb->colliders().size(), 2u);
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast(Vec3(1, 10, 0), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.gameObject->name(), "Wheel");
  EXPECT_EQ(hit.rigidbody, rb);
  EXPECT_EQ(hit.collider->attachedRigidbody(), rb);
  world.Seconds(2.5f);
  EXPECT_NEAR(world.Find("/Cart/Wheel")->transform().position().y, 0.25f, 0.05f)
      << "the parts fell together";
  EXPECT_NEAR(world.Find("/Cart/Seat")->transform().position().y, 0.25f, 0.05f);
  ASSERT_TRUE(physics().Raycast(Vec3(-1, 10, 0), Vec3(0, -1, 0), hit));
  EXPECT_EQ(hit.gameObject->name(), "Seat") << "queries follow the body's parts";

  // Switching off the root takes out its body and both child colliders. The floor has a collider
  // but no Rigidbody, hence a body count of 0.
  root->GetComponent<Rigidbody>()->gameObject().SetActive(false);
  EXPECT_EQ(physics().bodyCount(), 0);
  EXPECT_EQ(physics().colliderCount(), 1) << "only the floor is left";
}

TEST_F(BodyTest, TeleportByTransformMovesTheBody) {
  Floor();
  Rigidbody* rb = Ball("Ball", Vec3(0, 0.5f, 0));
  world.Seconds(0.5f);
  // Writing the transform of a dynamic body must move the body itself. Otherwise the next step
  // would put the old simulated position back, and x would return to 0.
  rb->transform().SetPosition(Vec3(3, 2, 0));
  rb->SetVelocity(Vec3(0));
  world.Frames(1);
  EXPECT_NEAR(rb->transform().position().x, 3, 1e-3f);
  world.Seconds(2);
  EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.03f);
}

TEST_F(BodyTest, RestingBodiesSleepAndWakeWhenPushed) {
  Floor();
  Rigidbody* rb = Ball("Ball", Vec3(0, 0.6f, 0));
  world.Seconds(4);
  EXPECT_TRUE(rb->IsSleeping());
  // The push has to wake the body at once, before a step runs. A body left asleep would not be
  // moved by the simulation.
  rb->AddForce(Vec3(1, 0, 0), ForceMode::VelocityChange);
  EXPECT_FALSE(rb->IsSleeping());
  world.Frames(5);
  EXPECT_GT(rb->transform().position().x, 0.05f);
  rb->Sleep();
  EXPECT_TRUE(rb->IsSleeping());
  EXPECT_EQ(rb->velocity(), Vec3(0));
}

TEST_F(BodyTest, LayerMatrixLetsLayersPassThrough) {
  BoxCollider* floor = Floor();
  floor->gameObject().SetLayer(10);  // "Ignore Player"
  Rigidbody* player = Ball("P", Vec3(0, 2, 0));
  player->gameObject().SetLayer(14);  // "Player": ignored by project.json
  Rigidbody* other = Ball("O", Vec3(3, 2, 0));
  EXPECT_TRUE(physics().GetIgnoreLayerCollision(14, 10));
  world.Seconds(1.5f);
  EXPECT_LT(player->transform().position().y, -1) << "fell through";
  EXPECT_NEAR(other->transform().position().y, 0.5f, 0.03f);

  physics().IgnoreLayerCollision(14, 10, false);
  // The player has been falling for 1.5 s, so it is lifted back above the floor and its speed is
  // cleared before the pair is tried again.
  player->transform().SetPosition(Vec3(0, 2, 0));
  player->SetVelocity(Vec3(0));
  world.Seconds(1.5f);
  EXPECT_NEAR(player->transform().position().y, 0.5f, 0.03f) << "meets the floor again";

  // The ball already rests on the floor when both change to layer 0, so the new layers must end an
  // existing contact, not just prevent a new one.
  physics().IgnoreLayerCollision(0, 0, true);
  other->gameObject().SetLayer(0);
  floor->gameObject().SetLayer(0);
  world.Seconds(1.0f);
  EXPECT_LT(other->transform().position().y, 0) << "a layer that ignores itself";
}

TEST_F(BodyTest, BadMassFallsBackWithOneWarning) {
  // The capture has to exist before the load, because the bad mass is reported while the scene is
  // being read.
  LogCapture log;
  ASSERT_TRUE(world.Load(R"({ "scene": "Bad", "objects": [
    { "name": "B", "components": [ { "type": "SphereCollider" }, { "type": "Rigidbody", "mass": -3 } ] } ] })"));
  EXPECT_EQ(world.Find("/B")->GetComponent<Rigidbody>()->mass(), 1);
  EXPECT_TRUE(log.Contains("Rigidbody on /B: mass -3 must be above 0"));
}

}  // namespace
}  // namespace hush::test
