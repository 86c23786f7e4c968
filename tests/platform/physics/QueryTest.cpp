/*
 * Checks what physics queries report about colliders: raycasts, sphere overlaps, bounds and the
 * triangles a shape hands out. Shapes stand at round coordinates, so the expected distances can be
 * worked out by hand; a test then changes one thing and queries again. In the ray and overlap
 * tests a moved or turned object needs SyncTransforms() before the next query, while enabling,
 * disabling and activating must count at once. The first test builds a new world for each shape,
 * and the others use the fixture's world.
 */
#include "PhysicsFixture.h"

namespace hush::test {
namespace {

class QueryTest : public PhysicsTest {};

struct ShapeCase {
  const char* name;
  // Adds a collider of "radius" 1 around the object's origin.
  void (*add)(GameObject&);
};

// Each entry reaches 1 unit from the origin along x, so one set of expected numbers fits them all:
// with the object at x = 5 the near surface is at x = 4. The meshes get there by scaling the cube
// to 2.
const ShapeCase kShapes[] = {
    {"box", [](GameObject& o) { o.AddComponent<BoxCollider>()->SetSize(Vec3(2)); }},
    {"sphere", [](GameObject& o) { o.AddComponent<SphereCollider>()->SetRadius(1); }},
    {"capsule",
     [](GameObject& o) {
       auto* c = o.AddComponent<CapsuleCollider>();
       c->SetRadius(1);
       c->SetHeight(4);
       // The length of 4 has to lie across the test's ray; along x it would put the tip at 5 - 2 =
       // 3 instead of 4.
       c->SetDirection(1);
     }},
    {"convex mesh",
     [](GameObject& o) {
       o.transform().SetLocalScale(Vec3(2));
       auto* m = o.AddComponent<MeshCollider>();
       m->SetConvex(true);
       m->SetMeshName("cube");
     }},
    {"triangle mesh",
     [](GameObject& o) {
       o.transform().SetLocalScale(Vec3(2));
       o.AddComponent<MeshCollider>()->SetMeshName("cube");
     }},
};

TEST_F(QueryTest, RaysHitEveryShapeFromOutsideButNotFromInside) {
  for (const ShapeCase& sc : kShapes) {
    SCOPED_TRACE(sc.name);
    TestWorld w;
    RegisterPhysicsTypes(w->types());
    GameObject* o = w->CreateObject("Target");
    o->SetActive(false);  // configured before it joins the world
    o->transform().SetPosition(Vec3(5, 0, 0));
    sc.add(*o);
    o->SetActive(true);
    PhysicsWorld& p = w->System<PhysicsWorld>();
    RaycastHit hit;
    ASSERT_TRUE(p.Raycast(Vec3(0), Vec3(1, 0, 0), hit));
    EXPECT_NEAR(hit.distance, 4, 0.01f);
    EXPECT_NEAR(hit.point.x, 4, 0.01f);
    EXPECT_NEAR(hit.normal.x, -1, 0.01f);
    EXPECT_EQ(hit.gameObject, o);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_FALSE(p.Raycast(Vec3(0), Vec3(1, 0, 0), hit, 3.9f)) << "beyond the length";
    EXPECT_FALSE(p.Raycast(Vec3(5, 0, 0), Vec3(1, 0, 0), hit)) << "starting inside";
    EXPECT_FALSE(p.Raycast(Vec3(0), Vec3(-1, 0, 0), hit)) << "pointing away";
    // The sphere ends at 3.5 + 0.6 = 4.1, just past the surface at 4; with 0.4 it ends at 3.9,
    // just before it.
    EXPECT_TRUE(p.CheckSphere(Vec3(3.5f, 0, 0), 0.6f));
    EXPECT_FALSE(p.CheckSphere(Vec3(3.5f, 0, 0), 0.4f));
  }
}

TEST_F(QueryTest, RotationAndScaleShapeTheBox) {
  BoxCollider* b = Box("Plank", Vec3(0, 0, 5), Vec3(4, 0.2f, 0.2f));
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast(Vec3(0), kForward, hit));
  EXPECT_NEAR(hit.distance, 4.9f, 0.01f) << "plank lies along x, 0.2 deep";
  b->transform().SetEulerAngles(Vec3(0, 90, 0));
  // Hands the new rotation to the queries. The plank is 4 long, so its near end is at 5 - 4 / 2 =
  // 3.
  physics().SyncTransforms();
  ASSERT_TRUE(physics().Raycast(Vec3(0, 0, 0), kForward, hit));
  EXPECT_NEAR(hit.distance, 3, 0.01f) << "turned along z, its near end is at z = 3";
  // Scale works on the plank's own x axis, which now points along z: the length becomes 2 and the
  // near end 5 - 1 = 4.
  b->transform().SetLocalScale(Vec3(0.5f, 1, 1));
  physics().SyncTransforms();
  ASSERT_TRUE(physics().Raycast(Vec3(0, 0, 0), kForward, hit));
  EXPECT_NEAR(hit.distance, 4, 0.01f) << "scaled to half its length";
}

TEST_F(QueryTest, MasksAndTriggersFilterWhatRaysSee) {
  const uint32_t enemies = physics().LayerMask({"Enemies"});
  // With an empty mask, ~enemies below would exclude nothing, so stop here if the name gives no
  // layer.
  ASSERT_NE(enemies, 0u);
  Box("Near", Vec3(0, 0, 2), Vec3(1))->gameObject().SetLayer(2);  // "Ignore Raycast"
  Box("Zone", Vec3(0, 0, 4), Vec3(1))->SetIsTrigger(true);
  Box("Enemy", Vec3(0, 0, 6), Vec3(1))->gameObject().SetLayer(8);
  Box("Wall", Vec3(0, 0, 8), Vec3(1));
  physics().SyncTransforms();
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast(Vec3(0), kForward, hit));
  EXPECT_EQ(hit.gameObject->name(), "Enemy") << "layer 2 and triggers are skipped by default";
  ASSERT_TRUE(physics().Raycast(Vec3(0), kForward, hit, 100, kDefaultRaycastLayers,
                                QueryTriggers::Collide));
  EXPECT_EQ(hit.gameObject->name(), "Zone");
  ASSERT_TRUE(physics().Raycast(Vec3(0), kForward, hit, 100, kAllLayers));
  EXPECT_EQ(hit.gameObject->name(), "Near");
  // Near and Enemy fall to the mask and Zone to the default trigger rule, which leaves the wall.
  ASSERT_TRUE(physics().Raycast(Vec3(0), kForward, hit, 100, ~enemies & kDefaultRaycastLayers));
  EXPECT_EQ(hit.gameObject->name(), "Wall");
  ASSERT_TRUE(physics().Raycast(Vec3(0), kForward, hit, 100, enemies, QueryTriggers::Collide));
  EXPECT_EQ(hit.gameObject->name(), "Enemy") << "the zone is on Default, outside the mask";

  std::vector<RaycastHit> all;
  // Hits have to come back ordered from near to far, as the loop below compares them by index.
  ASSERT_EQ(physics().RaycastAll(Vec3(0), kForward, all, 100, kAllLayers, QueryTriggers::Collide),
            4);
  const char* order[] = {"Near", "Zone", "Enemy", "Wall"};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(all[static_cast<size_t>(i)].gameObject->name(), order[i]);
  // Enemy's front face is at 6 - 0.5 = 5.5 and the wall's at 7.5, so 6.4 falls between them. Near
  // and Zone are filtered out by the defaults.
  EXPECT_EQ(physics().RaycastAll(Vec3(0), kForward, all, 6.4f), 1) << "length cuts the wall off";
}

TEST_F(QueryTest, OverlapSphereFindsTouchingColliders) {
  Box("A", Vec3(0, 0, 0), Vec3(1));
  Box("B", Vec3(2, 0, 0), Vec3(1));
  Box("T", Vec3(-2, 0, 0), Vec3(1))->SetIsTrigger(true);
  Box("Far", Vec3(10, 0, 0), Vec3(1));
  std::vector<Collider*> out;
  // Reads whatever the last query left in out. Sorting keeps the check independent of the order in
  // which colliders are found.
  auto names = [&] {
    std::vector<std::string> n;
    for (Collider* c : out) n.push_back(c->gameObject().name());
    std::sort(n.begin(), n.end());
    return n;
  };
  EXPECT_EQ(physics().OverlapSphere(Vec3(1, 0, 0), 0.6f, out), 2);
  EXPECT_EQ(names(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(physics().OverlapSphere(Vec3(-1, 0, 0), 0.6f, out), 1) << "trigger skipped by default";
  EXPECT_EQ(physics().OverlapSphere(Vec3(-1, 0, 0), 0.6f, out, kAllLayers, QueryTriggers::Collide),
            2);
  // The box corner at (0.5, 0.5, 0.5) is 0.866 from (1, 1, 1): a sphere of 0.8 misses it
  // although it overlaps the box's bounds.
  EXPECT_EQ(physics().OverlapSphere(Vec3(1, 1, 1), 0.8f, out), 0);
  // B's corner at (1.5, 0.5, 0.5) is just as far away as A's, so both come in at 0.9.
  EXPECT_EQ(physics().OverlapSphere(Vec3(1, 1, 1), 0.9f, out), 2);
}

TEST_F(QueryTest, DisabledAndInactiveCollidersLeaveTheWorld) {
  BoxCollider* b = Box("Wall", Vec3(0, 0, 3), Vec3(1));
  RaycastHit hit;
  ASSERT_TRUE(physics().Raycast(Vec3(0), kForward, hit));
  b->SetEnabled(false);
  EXPECT_FALSE(physics().Raycast(Vec3(0), kForward, hit));
  b->SetEnabled(true);
  EXPECT_TRUE(physics().Raycast(Vec3(0), kForward, hit));
  b->gameObject().SetActive(false);
  EXPECT_FALSE(physics().Raycast(Vec3(0), kForward, hit));
  EXPECT_EQ(physics().colliderCount(), 0);
}

TEST_F(QueryTest, BoundsFollowTheTransform) {
  SphereCollider* s = Make("Ball", Vec3(1, 2, 3))->AddComponent<SphereCollider>();
  s->SetCenter(Vec3(0, 1, 0));
  // The local centre adds to the position: 2 + 1 = 3 in y. The size of 1 comes from the default
  // radius, as none is set.
  EXPECT_EQ(s->bounds().center, Vec3(1, 3, 3));
  EXPECT_EQ(s->bounds().size(), Vec3(1));
  // Scale also stretches the centre's offset, so y becomes 2 + 1 * 3 = 5.
  s->transform().SetLocalScale(Vec3(1, 3, 1));
  EXPECT_NEAR(s->bounds().size().x, 3, 1e-5f) << "a sphere grows with its largest scale axis";
  EXPECT_NEAR(s->bounds().center.y, 5, 1e-5f);

  BoxCollider* b = Box("Box", Vec3(0), Vec3(2, 1, 1));
  b->transform().SetEulerAngles(Vec3(0, 90, 0));
  EXPECT_NEAR(b->bounds().extents.x, 0.5f, 1e-5f);
  EXPECT_NEAR(b->bounds().extents.z, 1.0f, 1e-5f);
}

TEST_F(QueryTest, TrianglesCoverTheShapeFacingOutwards) {
  Collider* shapes[] = {Box("B", Vec3(0, 0, 0), Vec3(2, 1, 1)),
                        Make("S", Vec3(5, 0, 0))->AddComponent<SphereCollider>(),
                        Make("C", Vec3(-5, 0, 0))->AddComponent<CapsuleCollider>()};
  for (Collider* c : shapes) {
    std::vector<Vec3> tris;
    c->AppendWorldTriangles(tris);
    ASSERT_FALSE(tris.empty());
    ASSERT_EQ(tris.size() % 3, 0u);
    const Bounds b = c->bounds();
    const Bounds grown{b.center, b.extents + Vec3(1e-4f)};
    double volume = 0;
    for (size_t i = 0; i < tris.size(); i += 3) {
      for (int k = 0; k < 3; ++k) EXPECT_TRUE(grown.Contains(tris[i + k]));
      const Vec3 a = tris[i] - b.center, bb = tris[i + 1] - b.center, cc = tris[i + 2] - b.center;
      // Signed volume of the tetrahedron from the centre to this triangle. Over a closed shape
      // wound outwards these add up to its volume, 2 for the 2 x 1 x 1 box; wound inwards the sum
      // would be negative.
      volume += glm::dot(a, glm::cross(bb, cc)) / 6.0;
    }
    EXPECT_GT(volume, 0) << c->gameObject().name() << " winds outwards";
  }
}

}  // namespace
}  // namespace hush::test

namespace hush::test {
namespace {

// Enough still colliders that the queries put them in their tree, which must follow what
// later moves, leaves or comes back.
TEST_F(QueryTest, ManyStillCollidersStayTrueAsTheyChange) {
  std::vector<BoxCollider*> row;
  for (int i = 0; i < 100; ++i) {
    std::string name = "B";
    name += std::to_string(i);
    row.push_back(
        Box(name, Vec3(0, 0, 3.0f + 2.0f * static_cast<float>(i)), Vec3(1)));  // B50 at z = 103
  }
  world.Frames(2);
  RaycastHit hit;
  // Gives an empty name on a miss, so a failed ray shows up as a mismatch instead of reading an
  // old hit.
  auto firstHit = [&] {
    return physics().Raycast(Vec3(0), kForward, hit) ? hit.gameObject->name() : std::string();
  };
  EXPECT_EQ(firstHit(), "B0");
  row[0]->SetEnabled(false);
  EXPECT_EQ(firstHit(), "B1");
  row[50]->transform().SetPosition(Vec3(0, 0, 1.5f));
  physics().SyncTransforms();
  EXPECT_EQ(firstHit(), "B50") << "moved in front";
  row[50]->gameObject().SetActive(false);
  EXPECT_EQ(firstHit(), "B1");
  row[0]->SetEnabled(true);
  EXPECT_EQ(firstHit(), "B0");
  std::vector<Collider*> out;
  // The faces of B49 (z = 101.5) and B51 (z = 104.5) are both 1.5 from the centre, just inside
  // 1.6.
  EXPECT_EQ(physics().OverlapSphere(Vec3(0, 0, 103), 1.6f, out), 2) << "B49 and B51 (B50 is gone)";
  EXPECT_EQ(physics().OverlapSphere(Vec3(0, 0, 103), 0.1f, out), 0) << "B50's old place is empty";
  std::vector<RaycastHit> all;
  // All boxes but B50 are back, and the last one, B99 at z = 201, is well within the length.
  EXPECT_EQ(physics().RaycastAll(Vec3(0), kForward, all, 1000), 99);
}

}  // namespace
}  // namespace hush::test
