/*
 * Drives a CharacterController against floors, walls, steps, slopes and single shapes, and checks
 * where it stops, which flags it reports and which hits it calls back. Most tests repeat a Move
 * followed by a frame, mixing a sideways share with a strong pull down so that the capsule keeps
 * contact with the ground. Expected positions follow from geometry: the capsule's centre stops its
 * radius plus the skin width short of a face, and its feet hover one skin width above what carries
 * them.
 */
#include "PhysicsFixture.h"

namespace hush::test {
namespace {

// Records what the controller touched.
class HitLog : public Behaviour {
  HUSH_COMPONENT(HitLog, Behaviour)
 public:
  void OnControllerColliderHit(const ControllerColliderHit& h) override { hits.push_back(h); }
  std::vector<ControllerColliderHit> hits;
};

class ControllerTest : public PhysicsTest {
 protected:
  ControllerTest() { world->types().Register<HitLog>(); }
  // A standard 2 m capsule standing with its feet at `feet`.
  CharacterController* Player(const Vec3& feet) {
    // The centre goes half the 2 m height above the feet, plus the 0.08 skin, so the capsule
    // starts at its resting height instead of inside its own margin.
    GameObject* o = Make("Player", feet + Vec3(0, 1.0f + 0.08f, 0));
    o->AddComponent<HitLog>();
    return o->AddComponent<CharacterController>();
  }
  // Measures the bottom of the capsule without the skin, so a standing player gives the skin width
  // and not zero. It holds only for the 2 m height.
  float Feet(CharacterController* cc) { return cc->transform().position().y - 1.0f; }
  // Moves like the game's motor: `perSecond` sideways plus a strong pull down, for `frames`.
  void Walk(CharacterController* cc, const Vec3& perSecond, int frames, float gravity = -10) {
    for (int i = 0; i < frames; ++i) {
      // Speed times the step length gives the distance of one move; at -10 the pull is 0.2 m per
      // move.
      cc->Move((perSecond + Vec3(0, gravity, 0)) * kTestDt);
      world.Frames(1);
    }
  }
};

TEST_F(ControllerTest, RestsOnTheGroundAndReportsIt) {
  Floor();
  CharacterController* cc = Player(Vec3(0, 0.5f, 0));
  // No Move has been made yet, so there is no ground to report.
  EXPECT_FALSE(cc->isGrounded());
  Walk(cc, Vec3(0), 30);
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_EQ(cc->collisionFlags(), CollisionFlags::Below);
  EXPECT_NEAR(Feet(cc), cc->skinWidth(), 2e-3f) << "hovering the skin width above the floor";
  // Each move still asks for 10 m/s downwards, so velocity has to come from the distance really
  // covered, not from the request.
  EXPECT_NEAR(cc->velocity().y, 0, 1e-3f) << "standing still";

  cc->Move(Vec3(0, 2, 0));
  EXPECT_FALSE(cc->isGrounded()) << "in the air after a jump";
  // The 2 m of this one move divided by the frame time, with no frame run in between.
  EXPECT_NEAR(cc->velocity().y, 2 / world->clock().deltaTime(), 1e-2f);
}

TEST_F(ControllerTest, SlidesAlongAWall) {
  Floor();
  Box("Wall", Vec3(0, 1, 3), Vec3(10, 2, 1));  // its face at z = 2.5
  CharacterController* cc = Player(Vec3(0));
  Walk(cc, Vec3(2, 0, 2), 75);  // 3 m diagonally into the wall
  const Vec3 p = cc->transform().position();
  EXPECT_NEAR(p.z, 2.5f - 0.5f - 0.08f, 0.01f) << "held off the wall by radius and skin";
  // Unhindered, x would reach 3, so the wall may cost only a little of the sideways share.
  EXPECT_GT(p.x, 2.5f) << "slid along it instead of stopping";
  // The capsule also touches the floor, so the Sides bit is tested on its own instead of comparing
  // the whole value.
  EXPECT_TRUE(Any(cc->collisionFlags() & CollisionFlags::Sides));
  EXPECT_TRUE(cc->isGrounded());
}

TEST_F(ControllerTest, ClimbsStepsUpToTheStepOffset) {
  struct Case {
    float height;
    bool climbs;
  };
  // 0.34 lies between the step offset (0.3) and the step offset plus the skin (0.38).
  for (const Case& c :
       {Case{0.2f, true}, Case{0.28f, true}, Case{0.34f, false}, Case{0.5f, false}}) {
    SCOPED_TRACE(c.height);
    TestWorld w;
    RegisterPhysicsTypes(w->types());
    auto box = [&](const char* name, const Vec3& pos, const Vec3& size) {
      GameObject* o = w->CreateObject(name);
      o->transform().SetPosition(pos);
      o->AddComponent<BoxCollider>()->SetSize(size);
    };
    box("Floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    box("Step", Vec3(0, c.height / 2, 4), Vec3(4, c.height, 4));  // front face at z = 2
    GameObject* o = w->CreateObject("Player");
    o->transform().SetPosition(Vec3(0, 1.08f, 0));
    auto* cc = o->AddComponent<CharacterController>();
    // A hundred moves of 0.04 m make 4 m of forward travel, enough to pass z = 3 when the step is
    // climbed.
    for (int i = 0; i < 100; ++i) {
      cc->Move(Vec3(0, -10, 2) * kTestDt);
      w.Frames(1);
    }
    const Vec3 p = o->transform().position();
    if (c.climbs) {
      EXPECT_GT(p.z, 3.0f);
      EXPECT_NEAR(p.y - 1.0f, c.height + cc->skinWidth(), 0.01f) << "standing on the step";
    } else {
      EXPECT_LT(p.z, 2.0f - 0.5f);
      EXPECT_NEAR(p.y - 1.0f, cc->skinWidth(), 0.01f);
    }
  }
}

// Walking into an obstacle a little too tall to climb: the lifted retry must not win by
// sliding back off the edge, so the capsule rests against the face instead of jittering.
TEST_F(ControllerTest, NeverGivesGroundAgainstWhatItCannotClimb) {
  for (float height : {0.34f, 0.4f, 0.5f, 0.6f, 0.7f}) {
    SCOPED_TRACE(height);
    TestWorld w;
    RegisterPhysicsTypes(w->types());
    auto box = [&](const char* name, const Vec3& pos, const Vec3& size) {
      GameObject* o = w->CreateObject(name);
      o->transform().SetPosition(pos);
      o->AddComponent<BoxCollider>()->SetSize(size);
    };
    box("Floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    box("Ledge", Vec3(0, height / 2, 4), Vec3(4, height, 4));  // front face at z = 2
    GameObject* o = w->CreateObject("Player");
    o->transform().SetPosition(Vec3(0, 1.08f, 0));
    auto* cc = o->AddComponent<CharacterController>();
    float last = o->transform().position().z, settledAt = 0;
    int backwards = 0;
    for (int i = 0; i < 100; ++i) {
      cc->Move(Vec3(0, -10, 2) * kTestDt);
      w.Frames(1);
      const float z = o->transform().position().z;
      // Adds one for each move that ends farther back than it began; the small margin ignores
      // rounding.
      backwards += z < last - 1e-5f;
      last = z;
      // By now the capsule has long met the ledge, so the remaining moves must leave z unchanged.
      if (i == 80) settledAt = z;
    }
    EXPECT_EQ(backwards, 0);
    // The rounded bottom meets the edge a little before the face.
    EXPECT_GT(last, 2.0f - 0.5f - 0.08f - 1e-3f);
    // For the 0.34 ledge the lower sphere's centre is at height 0.58, 0.24 above the edge. With
    // radius and skin making 0.58, it is held about 0.53 away, near z = 1.47. Ledges taller than
    // 0.58 meet the straight side and stop it at 1.42.
    EXPECT_LT(last, 1.6f);
    EXPECT_NEAR(last, settledAt, 1e-5f) << "resting, not creeping or jittering";
    EXPECT_NEAR(Feet(cc), cc->skinWidth(), 0.01f) << "on the floor, not on the ledge";
  }
}

TEST_F(ControllerTest, WalksUpGentleSlopesAndStopsAtSteepOnes) {
  for (float degrees : {20.0f, 60.0f}) {
    SCOPED_TRACE(degrees);
    TestWorld w;
    RegisterPhysicsTypes(w->types());
    GameObject* floor = w->CreateObject("Floor");
    floor->transform().SetPosition(Vec3(0, -0.5f, 0));
    floor->AddComponent<BoxCollider>()->SetSize(Vec3(20, 1, 20));
    GameObject* ramp = w->CreateObject("Ramp");
    ramp->AddComponent<BoxCollider>()->SetSize(Vec3(4, 0.2f, 6));
    ramp->transform().SetEulerAngles(Vec3(-degrees, 0, 0));
    // Puts the lower end of the ramp's top surface at z = 1 on the floor: half its 6 m length
    // along forward, then half its thickness down. The rotation has to be set first, since
    // forward() and up() depend on it.
    ramp->transform().SetPosition(Vec3(0, 0, 1) + ramp->transform().forward() * 3.0f -
                                  ramp->transform().up() * 0.1f);
    GameObject* o = w->CreateObject("Player");
    o->transform().SetPosition(Vec3(0, 1.08f, -1));
    auto* cc = o->AddComponent<CharacterController>();
    for (int i = 0; i < 100; ++i) {
      cc->Move(Vec3(0, -10, 2) * kTestDt);
      w.Frames(1);
    }
    const float feet = o->transform().position().y - 1.0f;
    if (degrees < cc->slopeLimit()) {
      // From z = -1 the 4 m of travel could reach 3 at best, so 2.5 allows for some loss on the
      // slope. At 20 degrees the surface there is about 0.55 high, which fits the height check
      // below.
      EXPECT_GT(o->transform().position().z, 2.5f);
      EXPECT_GT(feet, 0.5f) << "walked up";
      EXPECT_TRUE(cc->isGrounded());
    } else {
      EXPECT_LT(feet, 0.35f) << "no higher than a step";
      EXPECT_LT(o->transform().position().z, 1.5f);
    }
  }
}

// Whatever stops a fall counts as ground, the motor's probe sees it or not: an edge out at the
// capsule's rim, or two slopes too steep to stand on that wedge it between them.
TEST_F(ControllerTest, GroundedWhereverSomethingStopsTheFall) {
  struct Row {
    const char* name;
    Vec3 start;  // the capsule's centre
    bool grounded;
    float lift;  // least height of the resting capsule above the floor
  } rows[] = {
      {"on a floor", Vec3(6, 1.5f, 6), true, 0},
      {"on the edge of a low turned box", Vec3(-7.233188f, 1.1826f, -6.517582f), true, 0.1f},
      {"wedged between steep slopes", Vec3(-4, 3, 4), true, 0.5f},
      {"over nothing", Vec3(40, 3, 40), false, 0},
  };
  Floor();
  Box("Mattress", Vec3(-8.4f, 0.1f, -5.8f), Vec3(1.5f, 0.14f, 2.3f))
      ->transform()
      .SetEulerAngles(Vec3(0, 290, 0));
  // The two slopes form a V. Half of the 2.4 m length at 60 degrees spans 0.6 sideways, so both
  // lower ends meet near x = -4, right below the third row's start.
  Box("SlopeA", Vec3(-4.6f, 1, 4), Vec3(2.4f, 0.2f, 3))
      ->transform()
      .SetEulerAngles(Vec3(0, 0, -60));
  Box("SlopeB", Vec3(-3.4f, 1, 4), Vec3(2.4f, 0.2f, 3))->transform().SetEulerAngles(Vec3(0, 0, 60));
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    GameObject* o = Make(std::string("Player ") + r.name, r.start);
    auto* cc = o->AddComponent<CharacterController>();
    cc->SetHeight(1.8f);
    cc->SetRadius(0.3f);
    for (int i = 0; i < 5; ++i) {
      // Each move asks for 4 m of fall, more than any supported row needs, so the first one
      // already lands and the others test that it stays put.
      cc->Move(Vec3(0, -200, 0) * kTestDt);
      world.Frames(1);
    }
    const Vec3 at = o->transform().position();
    EXPECT_EQ(cc->isGrounded(), r.grounded);
    if (r.grounded) {
      // One more pull must change nothing, neither the position nor the grounded state.
      cc->Move(Vec3(0, -200, 0) * kTestDt);
      EXPECT_NEAR(glm::length(o->transform().position() - at), 0, 1e-4f) << "resting";
      EXPECT_TRUE(cc->isGrounded());
      // Takes off half the 1.8 m height and the skin, which leaves the gap between the floor and a
      // capsule resting on it. The edge and the wedge must hold it higher.
      EXPECT_GT(at.y - 0.9f - 0.08f, r.lift - 1e-3f) << "held up by what it rests on";
    }
    // All rows share one world, so this capsule is taken out before the next one starts.
    o->SetActive(false);
  }
}

TEST_F(ControllerTest, StopsAgainstEachSimpleShapeHeldOffByItsSkin) {
  struct Case {
    const char* what;
    // The ball gives 1.92 and the pillar 2.02. The turned wall is 0.5 thick around x = 3, so its
    // face is at 2.75 and the stop at 2.17.
    float stopX;  // where the capsule's centre should stop
  };
  const Case cases[] = {{"ball", 3 - 0.5f - 0.5f - 0.08f},
                        {"pillar", 3 - 0.4f - 0.5f - 0.08f},
                        {"turned wall", 2.75f - 0.5f - 0.08f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld w;
    RegisterPhysicsTypes(w->types());
    GameObject* floor = w->CreateObject("Floor");
    floor->transform().SetPosition(Vec3(0, -0.5f, 0));
    floor->AddComponent<BoxCollider>()->SetSize(Vec3(20, 1, 20));
    GameObject* o = w->CreateObject(c.what);
    const std::string what = c.what;
    if (what == "ball") {
      // At the height of the player's centre, the ball meets the straight side of the capsule at
      // its widest point.
      o->transform().SetPosition(Vec3(3, 1.08f, 0));
      o->AddComponent<SphereCollider>()->SetRadius(0.5f);
    } else if (what == "pillar") {
      o->transform().SetPosition(Vec3(3, 1.5f, 0));
      auto* cap = o->AddComponent<CapsuleCollider>();
      cap->SetRadius(0.4f);
      cap->SetHeight(3);
    } else {
      // Thin along its own z, turned so that z runs along the world's x.
      o->transform().SetPosition(Vec3(3, 1, 0));
      o->transform().SetEulerAngles(Vec3(0, 90, 0));
      o->AddComponent<BoxCollider>()->SetSize(Vec3(4, 2, 0.5f));
    }
    GameObject* p = w->CreateObject("Player");
    p->transform().SetPosition(Vec3(0, 1.08f, 0));
    auto* cc = p->AddComponent<CharacterController>();
    for (int i = 0; i < 120; ++i) {
      cc->Move(Vec3(2, -10, 0) * kTestDt);
      w.Frames(1);
    }
    EXPECT_NEAR(p->transform().position().x, c.stopX, 2e-3f);
    EXPECT_NEAR(p->transform().position().z, 0, 1e-3f) << "pushed straight, no sideways slip";
    EXPECT_TRUE(Any(cc->collisionFlags() & CollisionFlags::Sides));
    EXPECT_TRUE(cc->isGrounded());
  }
}

TEST_F(ControllerTest, HitCallbackNamesWhatWasTouched) {
  Floor();
  GameObject* crate = Make("Crate", Vec3(0, 0.5f, 2));
  crate->AddComponent<BoxCollider>();
  auto* rb = crate->AddComponent<Rigidbody>();
  rb->SetMass(1000);
  CharacterController* cc = Player(Vec3(0));
  HitLog& log = *cc->GetComponent<HitLog>();
  Walk(cc, Vec3(0), 5);
  ASSERT_FALSE(log.hits.empty());
  EXPECT_EQ(log.hits.back().gameObject->name(), "Floor");
  EXPECT_LT(log.hits.back().moveDirection.y, -0.9f) << "the floor is met moving down";
  EXPECT_NEAR(log.hits.back().normal.y, 1, 1e-3f);

  // Drops the hits from settling so that the counts below belong to a single move.
  log.hits.clear();
  cc->Move(Vec3(0, -0.2f, 1.5f));
  int crateHits = 0, floorHits = 0;
  for (const auto& h : log.hits) {
    if (h.gameObject == crate) {
      ++crateHits;
      EXPECT_EQ(h.rigidbody, rb);
      EXPECT_EQ(h.controller, cc);
      // The sideways share is reported with its own direction. The whole request normalised would
      // give 1.5 / 1.513 = 0.991, outside this tolerance.
      EXPECT_NEAR(h.moveDirection.z, 1, 1e-3f);
      EXPECT_NEAR(h.normal.z, -1, 0.05f);
      EXPECT_NEAR(h.point.z, 1.5f, 0.05f);
    }
    floorHits += h.gameObject->name() == "Floor";
  }
  EXPECT_EQ(crateHits, 1) << "one call per collider per move";
  EXPECT_EQ(floorHits, 1);
  const Vec3 cratePos = crate->transform().position();
  world.Frames(10);
  EXPECT_NEAR(glm::distance(crate->transform().position(), cratePos), 0, 1e-3f)
      << "the controller pushes nothing";
}

TEST_F(ControllerTest, SwitchedOffControllerNeitherMovesNorCollides) {
  Floor();
  CharacterController* cc = Player(Vec3(0));
  Walk(cc, Vec3(0), 5);
  const Vec3 before = cc->transform().position();
  cc->SetEnabled(false);
  EXPECT_EQ(cc->Move(Vec3(1, 0, 0)), CollisionFlags::None);
  // An exact comparison, as a refused move must not touch the position at all.
  EXPECT_EQ(cc->transform().position(), before);
  RaycastHit hit;
  EXPECT_FALSE(physics().Raycast(before + Vec3(0, 0, -3), kForward, hit)) << "not in the world";
  cc->SetEnabled(true);
  // No frame runs between switching on and the ray, so the capsule has to be back in the world at
  // once.
  ASSERT_TRUE(physics().Raycast(before + Vec3(0, 0, -3), kForward, hit));
  EXPECT_EQ(hit.collider, cc) << "rays see the capsule";
}

TEST_F(ControllerTest, PushedOutOfWhatMovedIntoIt) {
  Floor();
  CharacterController* cc = Player(Vec3(0));
  Walk(cc, Vec3(0), 3);
  BoxCollider* door =
      Box("Door", Vec3(0.8f, 1, 0), Vec3(0.5f, 2, 2));  // overlaps the capsule by 0.2
  // No frame has run since the door was created, so its placement is handed to physics here,
  // before the move that has to find it.
  physics().SyncTransforms();
  cc->Move(Vec3(0, -0.1f, 0));
  // The door's face is at x = 0.55, while radius and skin reach 0.58, so the centre must give way
  // to about -0.03; the last term is tolerance. The move itself asks for no sideways motion.
  EXPECT_LT(cc->transform().position().x, 0.55f - 0.5f - 0.08f + 0.01f);
  (void)door;
}

}  // namespace
}  // namespace hush::test
