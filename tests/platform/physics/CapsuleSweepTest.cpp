// The controller's own capsule sweeps against Bullet's convex cast, which they replace for
// boxes, spheres and upright capsules: both must find the same first touch.

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/base/Random.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/CapsuleSweep.h"

namespace hush::test {
namespace {

constexpr float kRadius = 0.58f;  // the standard controller grown by its skin
// Half the length of the capsule's inner segment. The whole capsule reaches 0.42 + 0.58 = 1 above
// and below its centre, so one centred at y = 1 just touches a floor at y = 0.
constexpr float kHalf = 0.42f;

enum class Kind { Box, Sphere, Capsule };

struct Target {
  Kind kind;
  Vec3 size;     // box: full size; sphere: x radius; capsule: x radius, y full height
  Vec3 euler;    // degrees
  float margin;  // box margin, as the world sets it (<= 0: Bullet's default)
};

// A posed Bullet object as the physics world builds it.
struct Posed {
  // Bullet's collision object keeps a plain pointer to its shape, so the shape is owned here and
  // lives as long as the object that uses it.
  std::unique_ptr<btCollisionShape> shape;
  btCollisionObject object;
};

std::unique_ptr<Posed> Make(const Target& t, const Vec3& at) {
  auto p = std::make_unique<Posed>();
  switch (t.kind) {
    case Kind::Box: {
      // Bullet takes half extents, while Target holds the full size. Setting a margin afterwards
      // leaves the outer size as it is: Bullet shrinks the inner core to make room.
      auto box = std::make_unique<btBoxShape>(ToBt(t.size * 0.5f));
      if (t.margin > 0) box->setMargin(t.margin);
      p->shape = std::move(box);
      break;
    }
    case Kind::Sphere:
      p->shape = std::make_unique<btSphereShape>(t.size.x);
      break;
    case Kind::Capsule:
      // Bullet's capsule height is the distance between the two cap centres, so both radii come
      // off the full height: 2.5 with radius 0.4 gives 1.7.
      p->shape = std::make_unique<btCapsuleShape>(t.size.x, t.size.y - 2 * t.size.x);
      break;
  }
  p->object.setCollisionShape(p->shape.get());
  p->object.setWorldTransform(ToBt(at, QuatFromEuler(t.euler)));
  return p;
}

// The answer from Bullet's cast. On a miss the fraction stays at 1 and the normal has no meaning,
// so check hit before reading it.
struct Reference {
  bool hit = false;
  float fraction = 1;
  Vec3 normal{0};
};

// Casts the upright controller capsule against this one object, without needing a collision world.
// The height passed is the full segment, 0.84, and both transforms have no rotation, so the
// capsule stays upright along the way. The const_cast is there because Bullet's query takes a
// non-const pointer.
Reference BulletCast(const btCollisionObject& o, const Vec3& from, const Vec3& move) {
  btCapsuleShape capsule(kRadius, kHalf * 2);
  const btTransform a(btQuaternion::getIdentity(), ToBt(from));
  const btTransform b(btQuaternion::getIdentity(), ToBt(from + move));
  btCollisionWorld::ClosestConvexResultCallback cb(a.getOrigin(), b.getOrigin());
  btCollisionWorld::objectQuerySingle(&capsule, a, b, const_cast<btCollisionObject*>(&o),
                                      o.getCollisionShape(), o.getWorldTransform(), cb, 0);
  Reference r;
  r.hit = cb.hasHit();
  r.fraction = static_cast<float>(cb.m_closestHitFraction);
  r.normal = glm::normalize(FromBt(cb.m_hitNormalWorld));
  return r;
}

// Bullet's cast stops within about a millimetre of the touch.
constexpr float kDistanceTolerance = 3e-3f;

// Runs both sweeps and compares hit or miss, distance and normal. A failed ASSERT leaves just this
// helper, so the caller's loop goes on to its next pose.
void ExpectSameTouch(const btCollisionObject& o, const Vec3& from, const Vec3& move,
                     const std::string& what) {
  const Reference ref = BulletCast(o, from, move);
  CapsuleSweep::Hit hit;
  const auto outcome = CapsuleSweep::Against(o, from, kRadius, kHalf, move, hit);
  // Checked first, since an Unsupported outcome would otherwise pass for a miss in the next
  // comparison.
  ASSERT_NE(outcome, CapsuleSweep::Outcome::Unsupported) << what;
  ASSERT_EQ(outcome == CapsuleSweep::Outcome::Hit, ref.hit) << what;
  if (!ref.hit) return;
  // Compared as distances rather than fractions, so the tolerance means the same for short and
  // long sweeps. On a 3-unit move, 0.003 units is a fraction of 0.001.
  EXPECT_NEAR(hit.fraction * glm::length(move), ref.fraction * glm::length(move),
              kDistanceTolerance)
      << what;
  // A dot product of 0.98 allows about 11 degrees between the normals. The length check below
  // matters here too, because an overlong normal would raise the dot product.
  EXPECT_GT(glm::dot(hit.normal, ref.normal), 0.98f)
      << what << ": normal " << hit.normal.x << " " << hit.normal.y << " " << hit.normal.z
      << " against Bullet's " << ref.normal.x << " " << ref.normal.y << " " << ref.normal.z;
  EXPECT_NEAR(glm::length(hit.normal), 1, 1e-4f) << what;
}

TEST(CapsuleSweepTest, MatchesBulletOnATableOfPoses) {
  const Target wall{Kind::Box, Vec3(4, 3, 0.2f), Vec3(0), 0};
  const Target crate{Kind::Box, Vec3(0.8f, 0.6f, 0.8f), Vec3(0, 30, 0), 0};
  const Target floor{Kind::Box, Vec3(8, 0.5f, 8), Vec3(0), 0};
  // Tipped by a quarter turn about x, the box stands 1.2 high and 0.4 deep, so at y = 0.6 its
  // underside is at 0 and its top at 1.2.
  const Target lying{Kind::Box, Vec3(0.6f, 0.4f, 1.2f), Vec3(90, 0, 0), 0};  // z points up
  const Target upsideDown{Kind::Box, Vec3(1, 0.5f, 2), Vec3(180, 90, 0), 0};
  // Half the plank's thickness is 0.02, the same as its margin, so the box's inner core is
  // flattened to a sheet with no height.
  const Target plank{Kind::Box, Vec3(1, 0.04f, 1), Vec3(0), 0.02f};  // margin cut to half
  const Target ball{Kind::Sphere, Vec3(0.3f), Vec3(0), 0};
  const Target pillar{Kind::Capsule, Vec3(0.4f, 2.5f, 0), Vec3(0), 0};
  const Target hanging{Kind::Capsule, Vec3(0.3f, 1.2f, 0), Vec3(180, 0, 0), 0};
  struct Case {
    const char* what;
    Target target;
    Vec3 at, from, move;
  };
  // Each row can be worked out by hand. In the first, the wall's near face is at z = 2 - 0.1 =
  // 1.9, the capsule touches it with its centre at 1.9 - 0.58 = 1.32, and 1.32 / 1.5 gives a
  // fraction of 0.88. Some rows must miss: the capsule passing the wall's end runs 1 unit beside
  // it, more than its radius of 0.58.
  const Case cases[] = {
      {"walking into a wall's face", wall, Vec3(0, 1.5f, 2), Vec3(0.3f, 1, 0), Vec3(0, 0, 1.5f)},
      {"walking into a wall at an angle", wall, Vec3(0, 1.5f, 2), Vec3(-1, 1, 0),
       Vec3(0.8f, 0, 1.4f)},
      {"walking past a wall's end", wall, Vec3(0, 1.5f, 2), Vec3(3, 1, 0), Vec3(0, 0, 4)},
      {"brushing a wall's vertical edge", wall, Vec3(0, 1.5f, 2), Vec3(2.3f, 1, 0.5f),
       Vec3(0, 0, 3)},
      {"into a turned crate's corner", crate, Vec3(0, 0.3f, 0), Vec3(-1.5f, 1.2f, -1.4f),
       Vec3(2, -0.3f, 2)},
      {"into a turned crate's side", crate, Vec3(0, 0.3f, 0), Vec3(-2, 1.1f, 0.1f), Vec3(3, 0, 0)},
      {"falling onto a floor", floor, Vec3(0, -0.25f, 0), Vec3(1, 1.5f, 2), Vec3(0, -1, 0)},
      {"falling at a slant onto a floor", floor, Vec3(0, -0.25f, 0), Vec3(1, 1.3f, 2),
       Vec3(0.4f, -0.9f, 0.1f)},
      {"sliding above a floor", floor, Vec3(0, -0.25f, 0), Vec3(1, 1.01f, 2), Vec3(1, 0, 0)},
      {"dropping onto a crate's top edge", crate, Vec3(0, 0.3f, 0), Vec3(0.7f, 2, 0),
       Vec3(0, -1.5f, 0)},
      {"head into a box above", upsideDown, Vec3(0, 2.5f, 0), Vec3(0.2f, 1, 0.3f), Vec3(0, 1, 0)},
      {"into a box lying on its side", lying, Vec3(0, 0.6f, 0), Vec3(-2, 1, 0), Vec3(3, 0, 0.2f)},
      {"landing on a lying box", lying, Vec3(0, 0.6f, 0), Vec3(0.1f, 2.5f, 0), Vec3(0, -1.5f, 0)},
      {"landing on a thin plank", plank, Vec3(0, 0, 0), Vec3(0.3f, 1.5f, 0.3f), Vec3(0, -1, 0)},
      {"walking into a ball", ball, Vec3(0, 0.3f, 0), Vec3(-2, 1, 0), Vec3(3, 0, 0)},
      {"glancing a ball", ball, Vec3(0, 0.3f, 0), Vec3(-2, 1, 0.7f), Vec3(3, 0, 0)},
      {"landing on a ball", ball, Vec3(0, 0.3f, 0), Vec3(0.2f, 3, 0), Vec3(0, -2, 0)},
      {"missing a ball", ball, Vec3(0, 0.3f, 0), Vec3(-2, 1, 1.2f), Vec3(3, 0, 0)},
      {"into a pillar", pillar, Vec3(0, 1.25f, 0), Vec3(-2, 1, 0.4f), Vec3(3, 0, 0)},
      {"onto a pillar's top", pillar, Vec3(0, 1.25f, 0), Vec3(0.5f, 4, 0), Vec3(0, -2, 0)},
      {"into an upside-down capsule", hanging, Vec3(0, 2, 0), Vec3(0.1f, 0.5f, 0), Vec3(0, 1, 0)},
  };
  for (const Case& c : cases) {
    auto posed = Make(c.target, c.at);
    ExpectSameTouch(posed->object, c.from, c.move, c.what);
  }
}

// Random boxes turned about the vertical, swept at from every side; touches that only graze
// (a few millimetres decide) are left out, where either answer is right.
TEST(CapsuleSweepTest, MatchesBulletOnRandomBoxes) {
  // The fixed seed makes a failing box number lead to the same pose when the test is run again.
  Random rng(11);
  int compared = 0, hits = 0;
  for (int i = 0; i < 400; ++i) {
    const Target t{Kind::Box,
                   Vec3(rng.Range(0.1f, 3.0f), rng.Range(0.1f, 3.0f), rng.Range(0.1f, 3.0f)),
                   Vec3(0, rng.Range(0.0f, 360.0f), 0), 0};
    auto posed = Make(t, Vec3(0));
    const Vec3 from(rng.Range(-3.0f, 3.0f), rng.Range(-3.0f, 3.0f), rng.Range(-3.0f, 3.0f));
    // Aimed near the box, so that most sweeps reach it.
    const Vec3 aim(rng.Range(-1.5f, 1.5f), rng.Range(-1.5f, 1.5f), rng.Range(-1.5f, 1.5f));
    // The scale lets some sweeps stop short of the aimed point and others run past it, which gives
    // both misses and hits.
    const Vec3 move = (aim - from) * rng.Range(0.3f, 1.5f);
    CapsuleSweep::Hit hit;
    // The same sweep with radii of 0.575 and 0.585, on either side of the real 0.58. If the
    // outcomes differ, the touch hangs on less than 5 mm and the pose is skipped.
    const auto inner =
        CapsuleSweep::Against(posed->object, from, kRadius - 5e-3f, kHalf, move, hit);
    const auto outer =
        CapsuleSweep::Against(posed->object, from, kRadius + 5e-3f, kHalf, move, hit);
    if (inner != outer) continue;
    // A sweep that goes nowhere hits only if the capsule already touches the box at its start. The
    // larger radius also catches starts that are nearly touching.
    if (CapsuleSweep::Against(posed->object, from, kRadius + 5e-3f, kHalf, Vec3(0), hit) ==
        CapsuleSweep::Outcome::Hit)
      continue;  // touching at the start: Bullet's answer there is its penetration normal
    ++compared;
    hits += inner == CapsuleSweep::Outcome::Hit;
    ExpectSameTouch(posed->object, from, move, "random box " + std::to_string(i));
  }
  // Guards against the filters above: if they dropped most of the 400 poses, the test could pass
  // having compared very little.
  EXPECT_GT(compared, 200);
  EXPECT_GT(hits, 100) << "the poses should hit often enough to test the touch";
}

TEST(CapsuleSweepTest, StartingInsideTouchesAtOnceAndPointsOut) {
  struct Case {
    const char* what;
    Vec3 p;
    Vec3 normal;
  };
  // Box of half size (1, 0.5, 1) grown by 0.25.
  const Case cases[] = {
      {"in the rounding above the top", Vec3(0.2f, 0.6f, 0), Vec3(0, 1, 0)},
      {"deep inside, nearest the +x face", Vec3(0.9f, 0, 0.1f), Vec3(1, 0, 0)},
      {"deep inside, nearest the -z face", Vec3(0.1f, 0.1f, -0.95f), Vec3(0, 0, -1)},
      {"in an edge's rounding", Vec3(1.1f, 0.6f, 0), glm::normalize(Vec3(1, 1, 0))},
  };
  // A point that starts inside must report t = 0 and the way out through the nearest surface,
  // whatever the move. At (0.9, 0, 0.1) the +x face is 0.1 away and the top 0.5, so +x wins. At
  // (1.1, 0.6, 0) the point is 0.1 beyond two faces, hence the diagonal. Starting t at -1 shows
  // that the call really wrote the 0.
  for (const Case& c : cases) {
    float t = -1;
    Vec3 n(0);
    ASSERT_TRUE(CapsuleSweep::PointRoundedBox(c.p, Vec3(-1, 0, 0), Vec3(1, 0.5f, 1), 0.25f, t, n))
        << c.what;
    EXPECT_EQ(t, 0) << c.what;
    EXPECT_GT(glm::dot(n, c.normal), 0.999f) << c.what;
  }
  float t = -1;
  Vec3 n(0);
  // Here the move leads along +x, the same way as the expected normal, so a start inside counts as
  // a touch even when the move heads outwards.
  ASSERT_TRUE(
      CapsuleSweep::PointCapsule(Vec3(0.1f, 2, 0), Vec3(1, 0, 0), Vec3(0), 1, 2, 0.3f, t, n));
  EXPECT_EQ(t, 0);
  EXPECT_GT(n.x, 0.999f) << "out sideways from the segment";
}

TEST(CapsuleSweepTest, ShapesItCannotSweepAreLeftToBullet) {
  const Target tilted{Kind::Box, Vec3(1), Vec3(20, 0, 0), 0};
  const Target leaningPillar{Kind::Capsule, Vec3(0.3f, 2, 0), Vec3(0, 0, 30), 0};
  // Quarter and half turns are swept in the table above, but these poses lean by 20 and 30
  // degrees. The sweep runs right through each target, so a plain miss would be a wrong answer
  // rather than another way of declining.
  for (const Target& t : {tilted, leaningPillar}) {
    auto posed = Make(t, Vec3(0));
    CapsuleSweep::Hit hit;
    EXPECT_EQ(
        CapsuleSweep::Against(posed->object, Vec3(-3, 0, 0), kRadius, kHalf, Vec3(6, 0, 0), hit),
        CapsuleSweep::Outcome::Unsupported);
  }
  // A small tetrahedron with no rotation set, so here it is the kind of shape, not its pose, that
  // makes the sweep decline.
  btConvexHullShape hull;
  for (const Vec3& v : {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)})
    hull.addPoint(ToBt(v));
  btCollisionObject o;
  o.setCollisionShape(&hull);
  CapsuleSweep::Hit hit;
  EXPECT_EQ(CapsuleSweep::Against(o, Vec3(-3, 0, 0), kRadius, kHalf, Vec3(6, 0, 0), hit),
            CapsuleSweep::Outcome::Unsupported);
}

}  // namespace
}  // namespace hush::test
