/*
 * Runs zombies in a small simulated world and checks their behaviour from first notice to death:
 * dormancy, pursuit, strikes, calming down, hit reactions and removal. A test loads a scene built
 * from JSON snippets, then steps it by frames or game seconds and reads the Enemy's flags, ranges
 * and position. Where the moment of a change is not fixed, RunUntil steps until a condition holds,
 * and the checks after it count from that frame. Some tests call AttackPlayer, GetHit or LoadDead
 * directly, so that they do not depend on the zombie noticing the player or on a weapon.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ZombieWorld.h"
#include "enemies/Enemy.h"
#include "platform/anim/Animator.h"
#include "platform/render/MeshRenderer.h"

namespace hush::test {
namespace {

constexpr float kGunTimeout = 12.0f;

/// Steps until `done` holds or `seconds` of game time pass; true when it held.
template <typename F>
bool RunUntil(ZombieWorld& w, float seconds, F done) {
  // The condition is tested before each step, so one that already holds costs no frame. The frame
  // count is truncated to a whole number.
  for (int i = 0; i < static_cast<int>(seconds / kTestDt); ++i) {
    if (done()) return true;
    w.Frames(1);
  }
  // The last frame may be the one that fulfils the condition, so it is tested once more after the
  // loop.
  return done();
}

// Height is dropped because the player's position is set at y = 1 while the zombie stands on the
// floor; a 3D distance would come out longer than the gap on the ground.
float FlatDistance(const Vec3& a, const Vec3& b) {
  return glm::length(Vec3(a.x - b.x, 0, a.z - b.z));
}

TEST(Enemy, StaysDormantOutOfRangeOrBehindAWall) {
  ZombieWorld w;
  // The wall's centre (3, 2.5) is halfway between the origin and Hidden at (6, 5). Hidden is about
  // 7.8 units from the origin, much nearer than Far at 12, so the two cover sight and range
  // separately.
  ASSERT_TRUE(w.Load({ZombieAt("Far", 0, 12, "", 180), ZombieAt("Hidden", 6, 5, "", 180),
                      R"({"name": "Wall", "position": [3, 1, 2.5], "euler": [0, 45, 0],
                          "scale": [0.3, 2, 6], "components": [{"type": "BoxCollider"}]})"}));
  w.Seconds(2.0f);
  for (const char* name : {"/Far", "/Hidden"}) {
    Enemy* e = w.Get<Enemy>(name);
    ASSERT_NE(e, nullptr) << name;
    EXPECT_TRUE(e->wait) << name;
    EXPECT_TRUE(e->isIdleRoutine) << name;
    EXPECT_FALSE(e->isFollowRoutine) << name;
  }
  EXPECT_NEAR(w.Find("/Far")->transform().position().z, 12.0f, 0.05f);
}

struct StrikeCase {
  int difficulty;
  int hitStrength;
  int damage;
};

// GoogleTest finds this overload by argument lookup and prints the case with it when a row fails.
void PrintTo(const StrikeCase& c, std::ostream* os) {
  *os << "difficulty " << c.difficulty << ", strength " << c.hitStrength;
}

class EnemyStrike : public ::testing::TestWithParam<StrikeCase> {};

TEST_P(EnemyStrike, NoticesFollowsAndStrikesWithTheDifficultysDamage) {
  const StrikeCase c = GetParam();
  ZombieWorld w;
  ASSERT_TRUE(
      w.Load({ZombieAt("Zombie", 0, 7, ", \"hitStrength\": " + std::to_string(c.hitStrength), 180)},
             Vec3(0, 1, 0), c.difficulty));
  Enemy* e = w.Get<Enemy>("/Zombie");
  ASSERT_NE(e, nullptr);
  // The player wakes within a second; then it is in plain sight.
  ASSERT_TRUE(RunUntil(w, 2.0f, [&] { return !e->wait; })) << "never noticed the player";
  // One more frame lets the follow routine start, which raises the follow range.
  w.Frames(1);
  EXPECT_EQ(e->followDistance, 30) << "following makes it angry";
  ASSERT_TRUE(RunUntil(w, 10.0f, [&] { return e->isAttackRoutine; })) << "it never got close";
  EXPECT_FALSE(e->isFollowRoutine);
  EXPECT_LE(FlatDistance(e->transform().position(), Vec3(0)), 2.05f);
  // Health is read as the attack begins, so the two waits below bracket the blow: nothing at 0.85
  // s, the full damage by 1 s.
  const int hp = w.player()->HP;
  w.Seconds(0.85f);
  EXPECT_EQ(w.player()->HP, hp) << "the blow lands 0.4 of a cycle in";
  w.Seconds(0.15f);
  EXPECT_EQ(w.player()->HP, hp - c.damage);
  EXPECT_NE(e->AttackRNG_, 0) << "the first attack is never attack1";
}

// The first three rows keep strength 2 and raise the difficulty, for 1, 2 and 3 damage. The last
// halves the strength on difficulty 1 and still costs 1 point, so a weak blow does not round down
// to nothing.
INSTANTIATE_TEST_SUITE_P(Table, EnemyStrike,
                         ::testing::Values(StrikeCase{1, 2, 1}, StrikeCase{2, 2, 2},
                                           StrikeCase{3, 2, 3}, StrikeCase{1, 1, 1}));

TEST(Enemy, AttackHoldsOneUnitFartherAndStopsWhenThePlayerIsGone) {
  ZombieWorld w;
  ASSERT_TRUE(w.Load({ZombieAt("Zombie", 0, 4, ", \"waitBetweenAttack\": 100", 180)}));
  Enemy* e = w.Get<Enemy>("/Zombie");
  ASSERT_TRUE(RunUntil(w, 8.0f, [&] { return e->isAttackRoutine; }));
  // The range is 2 before and after an attack and 3 during it, so a player at 2.5 tells the two
  // apart.
  EXPECT_FLOAT_EQ(e->attackDistance, 3.0f);
  Transform& player = w.Find("/Player")->transform();
  const Vec3 z = e->transform().position();
  // 2.5 units away: still within the widened range.
  player.SetPosition(Vec3(z.x, 1, z.z - 2.5f));
  w.Frames(5);
  EXPECT_TRUE(e->isAttackRoutine);
  // Beyond the angry range: it gives up and idles.
  player.SetPosition(Vec3(z.x, 1, z.z - 19.5f));
  w.Frames(2);
  player.SetPosition(Vec3(z.x + 19, 1, z.z - 19.5f));
  ASSERT_TRUE(RunUntil(w, 1.0f, [&] { return !e->isAttackRoutine; }));
  w.Frames(3);
  // Either routine may come next; what matters is that the attack ended and gave back its extra
  // unit of range.
  EXPECT_TRUE(e->isIdleRoutine || e->isFollowRoutine);
  EXPECT_FALSE(e->isAttackRoutine);
  EXPECT_FLOAT_EQ(e->attackDistance, 2.0f);
}

// Angered and left behind, it calms down after 15 s of idling and walks all the way home,
// where it stands idle instead of walking on the spot.
TEST(Enemy, CalmedDownItWalksHomeAndStandsThere) {
  ZombieWorld w;
  ASSERT_TRUE(w.Load({ZombieAt("Zombie", -12, 12, "", 180)}));
  Enemy* e = w.Get<Enemy>("/Zombie");
  ASSERT_NE(e, nullptr);
  e->AttackPlayer();
  ASSERT_TRUE(RunUntil(w, 6.0f, [&] {
    return FlatDistance(e->transform().position(), Vec3(-12, 0, 12)) > 4.0f;
  })) << "it never set out after the player";
  // Out of its angry range: it idles, and 15 s later walks back.
  w.Find("/Player")->transform().SetPosition(Vec3(19, 1, -19));
  // A follow range of 9 marks it as calm again, against 30 while angry. The 40 s cover the 15 s of
  // idling and the walk back.
  ASSERT_TRUE(RunUntil(w, 40.0f,
                       [&] {
                         const Vec3 p = e->transform().position();
                         return e->followDistance == 9 && std::abs(p.x + 12) <= 0.3f &&
                                std::abs(p.z - 12) <= 0.3f;
                       }))
      << "stopped " << FlatDistance(e->transform().position(), Vec3(-12, 0, 12)) << " short";
  w.Seconds(1.0f);
  EXPECT_EQ(w.Get<Animator>("/Zombie")->GetCurrentAnimatorStateInfo(0).name, "idle");
  const Vec3 at = e->transform().position();
  w.Seconds(2.0f);
  EXPECT_LT(FlatDistance(e->transform().position(), at), 0.05f) << "it stands still at home";
  // Arrival allows 0.3 on each axis, up to 0.42 diagonally; 0.6 leaves a little room for settling.
  EXPECT_LT(FlatDistance(at, Vec3(-12, 0, 12)), 0.6f);
}

TEST(Enemy, WithNoPathToThePlayerItWaitsAtItsSpot) {
  // Each wall starts with a comma because the pieces are joined into one JSON list. At 4.4 long
  // and 0.4 thick, with centres 2 from the pen's middle, they overlap at the corners and leave no
  // gap.
  auto wall = [](float x, float z, float sx, float sz) {
    return R"(, {"name": "PenWall", "position": [)" + std::to_string(x) + ", 1, " +
           std::to_string(z) + R"(], "scale": [)" + std::to_string(sx) + ", 2, " +
           std::to_string(sz) + R"(], "components": [{"type": "BoxCollider"}]})";
  };
  ZombieWorld w;
  // A pen cut out of the mesh around (8, 0): no way out to the player.
  w.groundChildren = wall(8, 2, 4.4f, 0.4f) + wall(8, -2, 4.4f, 0.4f) + wall(6, 0, 0.4f, 4.4f) +
                     wall(10, 0, 0.4f, 4.4f);
  // The walls have to be in groundChildren before this call, which builds the scene from them.
  ASSERT_TRUE(w.Load({ZombieAt("Zombie", 8, 0, "", -90)}));
  Enemy* e = w.Get<Enemy>("/Zombie");
  ASSERT_NE(e, nullptr);
  e->AttackPlayer();
  w.Seconds(3.0f);
  EXPECT_FALSE(e->wait);
  EXPECT_FALSE(e->move) << "it stands instead of walking into the wall";
  EXPECT_LT(FlatDistance(e->transform().position(), Vec3(8, 0, 0)), 0.3f);
}

// Killed (shot, or put straight into its dead state), it lies on the floor in one piece: no
// part of the figure is left at the height it stood at, and the parts keep their places on the
// body as it falls.
TEST(Enemy, TheDeadFallAsOneBody) {
  for (const bool loaded : {false, true}) {
    SCOPED_TRACE(loaded ? "loaded dead" : "shot dead");
    ZombieWorld w;
    ASSERT_TRUE(w.Load({ZombieAt("Zombie", 6, 6, "", 180)}));
    Enemy* e = w.Get<Enemy>("/Zombie");
    ASSERT_NE(e, nullptr);
    GameObject* zombie = w.Find("/Zombie");
    const std::vector<MeshRenderer*> parts = zombie->GetComponentsInChildren<MeshRenderer>(true);
    ASSERT_GE(parts.size(), 5u);
    float top = 0;
    for (MeshRenderer* r : parts) top = std::max(top, r->transform().position().y);
    ASSERT_GT(top, 1.3f) << "standing, its head is up high";
    GameObject* head = w.Find("/Zombie/Head/Skull");
    GameObject* torso = w.Find("/Zombie/Body/Torso");
    ASSERT_TRUE(head && torso);
    // The distance while standing is the reference: a head that dropped separately from the torso
    // would pass the height check but change this.
    const float apart = glm::distance(head->transform().position(), torso->transform().position());
    if (loaded) {
      e->LoadDead();
    } else {
      e->GetHit(3);
    }
    w.Seconds(3.0f);
    for (MeshRenderer* r : parts)
      EXPECT_LT(r->transform().position().y, 0.6f) << r->gameObject().path() << " stayed up";
    EXPECT_NEAR(glm::distance(head->transform().position(), torso->transform().position()), apart,
                0.05f)
        << "the head stays on the body";
  }
}

TEST(Enemy, HitReactionsNeverRepeatBackToBackAndTheLastHitKills) {
  ZombieWorld w;
  ASSERT_TRUE(w.Load({ZombieAt("Zombie", 0, 14, ", \"HP\": 12", 180)}));
  Enemy* e = w.Get<Enemy>("/Zombie");
  // Starting at 0 also requires the first reaction to be something other than 0.
  int last = 0;
  for (int hit = 0; hit < 11; ++hit) {
    e->GetHit(1);
    w.Frames(1);
    EXPECT_NE(e->GetHitRNG_, last) << "hit " << hit;
    last = e->GetHitRNG_;
    EXPECT_TRUE(e->gotShot_);
    EXPECT_FALSE(e->wait);
  }
  // Eleven hits of 1 from 12 HP leave exactly 1, so the next hit is the killing one.
  EXPECT_EQ(e->HP, 1);
  e->GetHit(1);
  w.Frames(1);
  EXPECT_FALSE(e->alive);
  EXPECT_EQ(e->GetHitRNG_, last) << "the killing hit plays a death, not a hit reaction";
  // One frame after the hit the animator is still blending, so the death is its next state, not
  // its current one. The rfind at position 0 below tests for a prefix, which accepts any death
  // variant.
  const std::string state = w.Get<Animator>("/Zombie")->GetNextAnimatorStateInfo(0).name;
  EXPECT_EQ(state.rfind("death", 0), 0u) << state;
  w.Seconds(2.5f);
  EXPECT_EQ(w.Get<Animator>("/Zombie"), nullptr) << "the body stays in its last pose";
  EXPECT_NE(w.Find("/Zombie"), nullptr);
}

TEST(Enemy, WithoutAnAgentOrAnimatorItLogsOnceAndRemovesItself) {
  ZombieWorld w;
  // The capture starts before loading so that a message logged during the load is counted too.
  LogCapture capture;
  ASSERT_TRUE(
      w.Load({R"({"name": "Bare", "position": [0, 0.9, 5], "components": [{"type": "Enemy"}]})"}));
  w.Frames(3);
  EXPECT_EQ(w.Get<Enemy>("/Bare"), nullptr);
  EXPECT_EQ(capture.Count("Anim, Player or Avatar Failing! Destroy Enemy."), 1);
}

}  // namespace
}  // namespace hush::test
