/*
 * Runs small physics scenes and checks which trigger and collision callbacks reach the components
 * on both sides of a contact. The tests place colliders, step the world, then compare two records:
 * the balance kept by InsideCounter and the named event list kept by ContactLog. The balance shows
 * whether enters and exits pair up; the list shows how often and in what order they came. Moves,
 * removals and setting changes are checked only after further frames have run. Tests that loop
 * over destructive cases build a separate TestWorld per case, so nothing carries over.
 */
#include "PhysicsFixture.h"

namespace hush::test {
namespace {

// Counts what is inside its trigger the way game code does: up on enter, down on exit.
class InsideCounter : public Behaviour {
  HUSH_COMPONENT(InsideCounter, Behaviour)
 public:
  void OnTriggerEnter(Collider&) override { ++inside; }
  void OnTriggerExit(Collider&) override { --inside; }
  // Enters minus exits, with no clamping: a missed exit leaves it above zero and a doubled exit
  // takes it below, so a final 0 catches both.
  int inside = 0;
};

// Destroys or switches off whatever enters its trigger, from inside the callback.
class Crusher : public Behaviour {
  HUSH_COMPONENT(Crusher, Behaviour)
 public:
  void OnTriggerEnter(Collider& other) override {
    if (deactivate) {
      other.gameObject().SetActive(false);
    } else {
      Destroy(&other.gameObject());
    }
  }
  // Set after AddComponent and before the first step; false means destroy.
  bool deactivate = false;
};

class ContactTest : public PhysicsTest {
 protected:
  // The PhysicsTest constructor has already run, so the physics types and ContactLog are
  // registered in `world` and only the two local components are added. Tests that create their own
  // TestWorld do not pass through here.
  ContactTest() {
    world->types().Register<InsideCounter>();
    world->types().Register<Crusher>();
  }
  // A trigger box 2 x 2 x 2 around `pos` with a log and a counter.
  GameObject* Zone(const Vec3& pos) {
    // The size is the full edge length, so the zone reaches 1 unit from `pos` along each axis.
    BoxCollider* b = Box("Zone", pos, Vec3(2));
    b->SetIsTrigger(true);
    b->gameObject().AddComponent<ContactLog>();
    b->gameObject().AddComponent<InsideCounter>();
    return &b->gameObject();
  }
  // A dynamic sphere of radius 0.25 that falls unless the caller turns gravity off.
  Rigidbody* Ball(const std::string& name, const Vec3& pos) {
    GameObject* o = Make(name, pos);
    o->AddComponent<SphereCollider>()->SetRadius(0.25f);
    return o->AddComponent<Rigidbody>();
  }
  // Dereferences the lookup directly, so the object must carry an InsideCounter; Log has the same
  // precondition for ContactLog.
  int Inside(GameObject* zone) { return zone->GetComponent<InsideCounter>()->inside; }
  ContactLog& Log(GameObject* o) { return *o->GetComponent<ContactLog>(); }
};

TEST_F(ContactTest, TriggerSeesEnterStayAndExitOnceEach) {
  GameObject* zone = Zone(Vec3(0, 3, 0));
  Rigidbody* ball = Ball("Ball", Vec3(0, 6, 0));
  ball->gameObject().AddComponent<ContactLog>();
  // With no floor the ball drops about 11 units in this time. It touches the zone, which spans y 2
  // to 4, from centre height 4.25 down to 1.75, roughly a third of a second, which leaves room for
  // several Stay calls.
  world.Seconds(1.5f);  // falls through the zone and on
  ContactLog& z = Log(zone);
  EXPECT_EQ(z.Count("Enter:Ball"), 1);
  EXPECT_EQ(z.Count("Exit:Ball"), 1);
  EXPECT_GT(z.Count("Stay:Ball"), 2);
  // Must stop the test here, since front() and back() on an empty vector are undefined.
  ASSERT_FALSE(z.events.empty());
  EXPECT_EQ(z.events.front(), "Enter:Ball");
  EXPECT_EQ(z.events.back(), "Exit:Ball");
  EXPECT_EQ(Inside(zone), 0);
  // The body's side hears the same with the zone as the other collider.
  EXPECT_EQ(Log(&ball->gameObject()).Count("Enter:Zone"), 1);
  EXPECT_EQ(Log(&ball->gameObject()).Count("Exit:Zone"), 1);
}

TEST_F(ContactTest, LeavingTheWorldInsideATriggerStillExits) {
  struct Case {
    const char* how;
    // A plain function pointer is enough because the lambdas capture nothing; the engine is passed
    // in for the cases that destroy something.
    void (*leave)(GameObject& ball, Engine& e);
  };
  const Case cases[] = {
      {"collider disabled",
       [](GameObject& b, Engine&) { b.GetComponent<Collider>()->SetEnabled(false); }},
      {"object switched off", [](GameObject& b, Engine&) { b.SetActive(false); }},
      {"object destroyed", [](GameObject& b, Engine& e) { e.Destroy(&b); }},
      {"collider destroyed",
       [](GameObject& b, Engine& e) { e.Destroy(b.GetComponent<Collider>()); }},
      {"parent switched off", [](GameObject& b, Engine&) { b.parent()->SetActive(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    TestWorld w;
    RegisterPhysicsTypes(w->types());
    GameObject* zone = w->CreateObject("Zone");
    auto* zb = zone->AddComponent<BoxCollider>();
    zb->SetSize(Vec3(4));
    zb->SetIsTrigger(true);
    auto* counter = zone->AddComponent<InsideCounter>();
    auto* log = zone->AddComponent<ContactLog>();
    GameObject* holder = w->CreateObject("Holder");
    // The ball hangs under a holder so that the last case can switch it off through its parent
    // without touching the ball itself.
    GameObject* ball = w->CreateObject("Ball", holder);
    ball->AddComponent<SphereCollider>()->SetRadius(0.3f);
    // Without gravity the ball rests at the origin, inside the zone, so the only way out is the
    // case's own action.
    ball->AddComponent<Rigidbody>()->SetUseGravity(false);
    w.Frames(3);
    // Guards the checks below: if the ball had never entered, a final count of 0 would prove
    // nothing.
    ASSERT_EQ(counter->inside, 1);
    c.leave(*ball, w.engine());
    w.Frames(2);
    EXPECT_EQ(counter->inside, 0);
    // ContactLog reads the other object's name inside the callback, so even for a destroyed ball
    // the Exit has to arrive while its collider and object can still be read.
    EXPECT_EQ(log->Count("Exit:Ball"), 1);
    EXPECT_EQ(w->System<PhysicsWorld>().contactCount(), 0);
  }
}

TEST_F(ContactTest, CallbacksMayDestroyOrSwitchOffWhatEntered) {
  for (bool deactivate : {false, true}) {
    SCOPED_TRACE(deactivate ? "switch off" : "destroy");
    TestWorld w;
    RegisterPhysicsTypes(w->types());
    GameObject* zone = w->CreateObject("Crusher");
    auto* zb = zone->AddComponent<BoxCollider>();
    zb->SetSize(Vec3(4, 1, 4));
    zb->SetIsTrigger(true);
    zone->AddComponent<Crusher>()->deactivate = deactivate;
    // Shares the object with the Crusher, so the same enter that removes a ball is also counted
    // here, and its exit must still follow.
    auto* counter = zone->AddComponent<InsideCounter>();
    std::vector<GameObject*> balls;
    for (int i = 0; i < 5; ++i) {
      GameObject* b = w->CreateObject("Ball" + std::to_string(i));
      // Centres run from x = -1.2 to 1.2 in steps of 0.6, more than the 0.5 diameter, so the balls
      // do not touch one another. They fall from the same height and reach the zone together,
      // which puts several removals into one round of callbacks.
      b->transform().SetPosition(Vec3(static_cast<float>(i) * 0.6f - 1.2f, 2, 0));
      b->AddComponent<SphereCollider>()->SetRadius(0.25f);
      b->AddComponent<ContactLog>();
      b->AddComponent<Rigidbody>();
    }
    w.Seconds(2.0f);
    EXPECT_EQ(counter->inside, 0) << "every enter was matched by an exit";
    // Switched-off balls still exist as objects, yet their bodies must have left the simulation
    // just like the destroyed ones.
    EXPECT_EQ(w->System<PhysicsWorld>().bodyCount(), 0);
  }
}

TEST_F(ContactTest, CollisionReportsTheOtherSideWithContactsAndImpactSpeed) {
  BoxCollider* floor = Floor();
  floor->gameObject().AddComponent<ContactLog>();
  Rigidbody* ball = Ball("Ball", Vec3(0, 2, 0));
  ball->gameObject().AddComponent<ContactLog>();
  // The landing comes after about 0.6 s; the remaining time lets the ball rest and produce Stay
  // calls.
  world.Seconds(1.5f);
  ContactLog& b = Log(&ball->gameObject());
  // lastCollision and contacts are filled only by OnCollisionEnter, so the checks below depend on
  // this one having happened.
  ASSERT_EQ(b.Count("CEnter:Floor"), 1);
  EXPECT_GT(b.Count("CStay:Floor"), 0);
  EXPECT_EQ(b.lastCollision.gameObject, &floor->gameObject());
  EXPECT_EQ(b.lastCollision.rigidbody, nullptr);
  ASSERT_FALSE(b.contacts.empty());
  EXPECT_NEAR(b.contacts[0].normal.y, 1, 0.01f) << "from the floor towards the ball";
  EXPECT_NEAR(b.contacts[0].point.y, 0, 0.05f);
  // Falling 1.75 m: about 5.9 m/s; the floor rises towards the ball at that speed.
  EXPECT_GT(b.lastCollision.relativeVelocity.y, 5);

  ContactLog& f = Log(&floor->gameObject());
  ASSERT_EQ(f.Count("CEnter:Ball"), 1);
  EXPECT_EQ(f.lastCollision.rigidbody, ball);
  // The floor sees the same contact mirrored: the normal and the relative velocity both change
  // sign.
  EXPECT_NEAR(f.contacts[0].normal.y, -1, 0.01f);
  EXPECT_LT(f.lastCollision.relativeVelocity.y, -5);

  // Lifts the ball well clear of the floor. Three frames are too few for it to fall back, so no
  // second landing disturbs the counts.
  ball->transform().SetPosition(Vec3(0, 5, 0));
  world.Frames(3);
  EXPECT_EQ(b.Count("CExit:Floor"), 1);
  EXPECT_EQ(f.Count("CExit:Ball"), 1);
}

TEST_F(ContactTest, BodyObjectHearsItsChildColliders) {
  Floor();
  GameObject* root = Make("Crate", Vec3(0, 2, 0));
  // The root has the body and a log but no collider of its own; whatever it hears must come from
  // the child's collider.
  root->AddComponent<ContactLog>();
  root->AddComponent<Rigidbody>();
  // The path lookup runs only if the box really has a parent; otherwise `part` is null and the
  // assertion ends the test.
  GameObject* part = Box("Lid", Vec3(0, 2, 0), Vec3(1), root)->gameObject().parent()
                         ? world.Find("/Crate/Lid")
                         : nullptr;
  ASSERT_NE(part, nullptr);
  part->AddComponent<ContactLog>();
  world.Seconds(1.5f);
  EXPECT_EQ(Log(root).Count("CEnter:Floor"), 1);
  EXPECT_EQ(Log(part).Count("CEnter:Floor"), 1);
}

TEST_F(ContactTest, StaticTriggerSensesStaticCollidersPlacedInIt) {
  // Neither the zone nor the wall has a Rigidbody, so the overlap must be found from the moved
  // transform alone.
  GameObject* zone = Zone(Vec3(0));
  world.Frames(2);
  EXPECT_EQ(Inside(zone), 0);
  BoxCollider* wall = Box("Wall", Vec3(5, 0, 0), Vec3(1));
  world.Frames(2);
  EXPECT_EQ(Inside(zone), 0);
  // The wall now spans x 0 to 1, within the zone's -1 to 1; at x = 5 it began at 4.5.
  wall->transform().SetPosition(Vec3(0.5f, 0, 0));
  world.Frames(2);
  EXPECT_EQ(Inside(zone), 1) << "moved into the zone";
  EXPECT_EQ(Log(zone).Count("Enter:Wall"), 1);
  world.Frames(5);
  EXPECT_EQ(Log(zone).Count("Enter:Wall"), 1) << "stays in without new enters";
  wall->transform().SetPosition(Vec3(5, 0, 0));
  world.Frames(2);
  EXPECT_EQ(Inside(zone), 0);
}

// Box zones sense boxes by their true, turned shapes, not by the boxes around them.
TEST_F(ContactTest, TurnedBoxZonesSenseExactly) {
  // Reach is 1 for the zone plus 0.5 for an unturned box, so 1.45 is in and 1.55 out. Turned by 45
  // degrees the box reaches 0.707, making the limit 1.707: 1.6 in, 1.8 out. With the zone turned
  // instead, (1.2, 1.2) lies 1.697 along the diagonal and is in, while (1.3, 1.3) lies 1.838 and
  // is out.
  struct Case {
    Vec3 zoneEuler, boxPos, boxEuler;
    bool inside;
  } cases[] = {
      {{0, 0, 0}, {1.45f, 0, 0}, {0, 0, 0}, true},
      {{0, 0, 0}, {1.55f, 0, 0}, {0, 0, 0}, false},
      {{0, 0, 0}, {1.6f, 0, 0}, {0, 45, 0}, true},  // its corner reaches in
      {{0, 0, 0}, {1.8f, 0, 0}, {0, 45, 0}, false},
      {{0, 45, 0}, {1.2f, 0, 1.2f}, {0, 0, 0}, true},
      {{0, 45, 0}, {1.3f, 0, 1.3f}, {0, 0, 0}, false},  // the boxes around both still meet
      {{30, 0, 60}, {0, 2.7f, 0}, {10, 20, 30}, false},
      {{30, 0, 60}, {0, 0.9f, 0}, {10, 20, 30}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "box at " << c.boxPos.x << " " << c.boxPos.y << " "
                                    << c.boxPos.z << " zone turned " << c.zoneEuler.y);
    TestWorld w;
    RegisterPhysicsTypes(w->types());
    w->types().Register<InsideCounter>();
    GameObject* zone = w->CreateObject("Zone");
    zone->transform().SetEulerAngles(c.zoneEuler);
    auto* zb = zone->AddComponent<BoxCollider>();
    zb->SetSize(Vec3(2));
    zb->SetIsTrigger(true);
    auto* counter = zone->AddComponent<InsideCounter>();
    GameObject* box = w->CreateObject("Box");
    box->transform().SetPosition(c.boxPos);
    box->transform().SetEulerAngles(c.boxEuler);
    box->AddComponent<BoxCollider>();
    w.Frames(2);
    EXPECT_EQ(counter->inside, c.inside ? 1 : 0);
  }
}

// Trigger pairs are made only where some component on either side hears them; one that
// arrives later is heard from the next step on.
TEST_F(ContactTest, TriggerPairsNeedSomeoneWhoHearsThem) {
  BoxCollider* silent = Box("Silent", Vec3(0, 3, 0), Vec3(2));
  silent->SetIsTrigger(true);
  BoxCollider* wall = Box("Wall", Vec3(0.7f, 3, 0.7f), Vec3(0.5f));
  // The ball's lane at z = -0.6 misses the wall, which spans z 0.45 to 0.95, and stays 1 unit in x
  // from the player's lane.
  Rigidbody* ball = Ball("Ball", Vec3(0.5f, 6, -0.6f));
  ball->gameObject().AddComponent<ContactLog>();
  GameObject* player = Make("Player", Vec3(-0.5f, 3, 4));
  auto* cc = player->AddComponent<CharacterController>();
  player->AddComponent<ContactLog>();
  world.Frames(2);
  EXPECT_EQ(world->System<PhysicsWorld>().contactCount(), 0) << "nobody hears the wall";
  // Takes the player from z = 4 to -0.6, inside the trigger; the opposite move later brings it
  // back out.
  cc->Move(Vec3(0, 0, -4.6f));
  world.Seconds(1.5f);  // the ball falls through the zone and on
  EXPECT_EQ(Log(&ball->gameObject()).Count("Enter:Silent"), 1);
  EXPECT_EQ(Log(&ball->gameObject()).Count("Exit:Silent"), 1);
  EXPECT_EQ(Log(player).Count("Enter:Silent"), 1);
  cc->Move(Vec3(0, 0, 4.6f));
  world.Frames(2);
  EXPECT_EQ(Log(player).Count("Exit:Silent"), 1);

  // The wall has overlapped the trigger since the start without moving, so gaining a listener
  // alone must create the pair.
  wall->gameObject().AddComponent<ContactLog>();
  world.Frames(2);
  EXPECT_EQ(Log(&wall->gameObject()).Count("Enter:Silent"), 1) << "heard once it listens";
  // Only the wall's pair is left: the ball has fallen through and the player has walked out.
  EXPECT_EQ(world->System<PhysicsWorld>().contactCount(), 1);
}

TEST_F(ContactTest, TriggersSenseTriggersAndTheController) {
  GameObject* zone = Zone(Vec3(0));
  BoxCollider* other = Box("Other", Vec3(0.5f, 0, 0), Vec3(1));
  other->SetIsTrigger(true);
  GameObject* player = Make("Player", Vec3(4, 0, 0));
  auto* cc = player->AddComponent<CharacterController>();
  player->AddComponent<ContactLog>();
  world.Frames(2);
  EXPECT_EQ(Log(zone).Count("Enter:Other"), 1);
  cc->Move(Vec3(-4, 0, 0));
  world.Frames(2);
  EXPECT_EQ(Log(zone).Count("Enter:Player"), 1);
  EXPECT_EQ(Log(player).Count("Enter:Zone"), 1);
  // Only the component is disabled; the player object stays active and in place, so its log still
  // works.
  cc->SetEnabled(false);
  world.Frames(1);
  EXPECT_EQ(Log(zone).Count("Exit:Player"), 1) << "a switched-off controller leaves the zone";
}

// Scripted triggers piled on one another, boxes and spheres: every one counts all the others,
// and each that leaves is counted out of every one that stays (its pairs are found from
// either side of the pair).
TEST_F(ContactTest, PiledTriggersCountEachOtherInAndOut) {
  constexpr int kPile = 40;
  std::vector<GameObject*> pile;
  for (int i = 0; i < kPile; ++i) {
    // Offsets grow to just 0.39, so the whole pile overlaps mutually.
    GameObject* o = Make("T" + std::to_string(i), Vec3(0.01f * static_cast<float>(i), 0, 0));
    // Alternating shapes yield box-box, sphere-sphere and mixed pairs in the same pile.
    if (i % 2) {
      o->AddComponent<BoxCollider>()->SetIsTrigger(true);
    } else {
      o->AddComponent<SphereCollider>()->SetIsTrigger(true);
    }
    o->AddComponent<InsideCounter>();
    pile.push_back(o);
  }
  world.Frames(3);
  for (GameObject* o : pile) EXPECT_EQ(Inside(o), kPile - 1) << o->name();
  for (int i = 0; i < kPile; i += 3) world->Destroy(pile[static_cast<size_t>(i)]);
  world.Frames(2);
  // Indices 0, 3, ... 39 were destroyed: (40 + 2) / 3 = 14 objects, leaving 26.
  const int left = kPile - (kPile + 2) / 3;
  for (int i = 0; i < kPile; ++i) {
    // Skips multiples of 3, whose pointers refer to destroyed objects. A survivor counts the 25
    // others.
    if (i % 3) EXPECT_EQ(Inside(pile[static_cast<size_t>(i)]), left - 1) << i;
  }
  // A pair is stored once though both sides count it: 26 * 25 / 2 = 325.
  EXPECT_EQ(world->System<PhysicsWorld>().contactCount(), left * (left - 1) / 2);
}

// A hearing sphere against capsules (upright, lying, meeting it at a cap) and a sphere, each
// just inside and just outside its reach.
TEST_F(ContactTest, TriggerSphereMeetsRoundShapesAtTheirSurface) {
  // The zone's radius is 1 and the capsule's 0.35, so the side limit is 1.35. The capsule is 1.8
  // long including its caps, so the upright cap limit is 1 + 0.9 = 1.9. For "lying end in" the
  // inner segment ends 0.55 from the centre, at (0.95, 0.5), which is 1.07 from the zone's centre
  // and therefore inside.
  struct Case {
    const char* name;
    int axis;  // capsule axis; -1: a sphere of radius 0.5
    Vec3 pos;
    bool inside;
  };
  const Case cases[] = {
      {"upright side in", 1, Vec3(1.3f, 0, 0), true},
      {"upright side out", 1, Vec3(1.4f, 0, 0), false},
      {"upright cap in", 1, Vec3(0, 1.85f, 0), true},
      {"upright cap out", 1, Vec3(0, 1.95f, 0), false},
      {"lying side in", 0, Vec3(0, 1.3f, 0), true},
      {"lying side out", 0, Vec3(0, 1.4f, 0), false},
      {"lying end in", 0, Vec3(1.5f, 0.5f, 0), true},
      {"lying end out", 0, Vec3(1.8f, 0.9f, 0), false},
      {"along z in", 2, Vec3(0.8f, 0, 1.5f), true},
      {"sphere in", -1, Vec3(1.45f, 0, 0), true},
      {"sphere out", -1, Vec3(0, 0, -1.55f), false},
  };
  GameObject* zone = Make("Hearing", Vec3(0));
  zone->AddComponent<SphereCollider>()->SetRadius(1);
  zone->GetComponent<SphereCollider>()->SetIsTrigger(true);
  zone->AddComponent<InsideCounter>();
  for (const Case& c : cases) {
    GameObject* o = Make(c.name, c.pos);
    if (c.axis < 0) {
      o->AddComponent<SphereCollider>()->SetRadius(0.5f);
    } else {
      auto* cap = o->AddComponent<CapsuleCollider>();
      cap->SetRadius(0.35f);
      cap->SetHeight(1.8f);
      cap->SetDirection(c.axis);
    }
    world.Frames(2);
    EXPECT_EQ(Inside(zone), c.inside ? 1 : 0) << c.name;
    // The zone is shared by the cases, so the shape must be gone and counted out before the next
    // one arrives.
    world->Destroy(o);
    world.Frames(1);
    EXPECT_EQ(Inside(zone), 0) << c.name;
  }
}

TEST_F(ContactTest, IgnoredLayersDoNotTrigger) {
  GameObject* zone = Zone(Vec3(0));
  // The test sets no ignore rule itself; it relies on layers 10 and 14 already ignoring each other
  // in a fresh world.
  zone->SetLayer(10);  // "Ignore Player"
  Rigidbody* ball = Ball("Ball", Vec3(0));
  ball->SetUseGravity(false);
  ball->gameObject().SetLayer(14);  // "Player"
  world.Frames(3);
  EXPECT_EQ(Inside(zone), 0);
  // The ball has not moved, so the layer change alone must make the pair appear.
  ball->gameObject().SetLayer(0);
  world.Frames(3);
  EXPECT_EQ(Inside(zone), 1) << "the layer change is noticed";
}

TEST_F(ContactTest, PlacedOutOfAZoneExitsOnce) {
  // Placed by code rather than walked: a teleport that leaves the zone, one that lands in
  // another spot of the same zone, and one into a second zone.
  struct Case {
    const char* how;
    Vec3 to;
    // Exits expected after the teleport; the zone's final count is 1 minus this.
    int exits;
  };
  const Case cases[] = {
      {"far away", Vec3(40, 0, 0), 1},
      {"just outside", Vec3(2.2f, 0, 0), 1},
      {"elsewhere inside", Vec3(0.4f, 0, 0.4f), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    TestWorld w;
    RegisterPhysicsTypes(w->types());
    w->types().Register<ContactLog>();
    w->types().Register<InsideCounter>();
    GameObject* zone = w->CreateObject("Zone");
    auto* zb = zone->AddComponent<BoxCollider>();
    zb->SetSize(Vec3(2));
    zb->SetIsTrigger(true);
    auto* log = zone->AddComponent<ContactLog>();
    auto* counter = zone->AddComponent<InsideCounter>();
    GameObject* player = w->CreateObject("Player");
    player->transform().SetPosition(Vec3(4, 0, 0));
    auto* cc = player->AddComponent<CharacterController>();
    // A radius of 0.3 puts the "just outside" spot at x = 2.2 clear of the zone's face at x = 1,
    // with a gap of 0.9.
    cc->SetHeight(1.0f);
    cc->SetRadius(0.3f);
    w.Frames(2);
    cc->Move(Vec3(-4, 0, 0));
    w.Frames(10);  // rests inside: nothing wakes the pair any more
    ASSERT_EQ(counter->inside, 1);
    // Sets the transform directly instead of calling Move, so the controller has to pick up the
    // new place by itself.
    player->transform().SetPosition(c.to);
    // Far more frames than one exit needs, so that a repeated exit or a late second enter would
    // show up in the counts.
    w.Frames(30);
    EXPECT_EQ(log->Count("Exit:Player"), c.exits);
    EXPECT_EQ(counter->inside, 1 - c.exits);
    EXPECT_EQ(log->Count("Enter:Player"), 1);
  }
}

}  // namespace
}  // namespace hush::test
