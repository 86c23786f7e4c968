// Her sight, her modes and the decision which routine runs, on the real physics, mesh and
// animator.

#include <algorithm>
#include "GhostFixture.h"
#include "core/Settings.h"

#include "platform/physics/CapsuleCollider.h"
#include "platform/reflect/TypeInfo.h"

namespace hush::test {
namespace {

struct SightCase {
  int mode;
  float z;  // the player's z; she stands at the origin facing +z
  bool seen;
};

void PrintTo(const SightCase& c, std::ostream* os) {
  *os << "mode " << c.mode << ", player at z " << c.z << (c.seen ? ", seen" : ", unseen");
}

class GhostSight : public GhostTest, public ::testing::WithParamInterface<SightCase> {};

// With rayDistance 10: in front up to 5 in mode 1 and up to 10 in modes 2 to 4 (the longer
// rays of modes 3 and 4 do not see farther); behind up to 2; never in mode 0.
TEST_P(GhostSight, ByModeAndSide) {
  const SightCase c = GetParam();
  LoadAndBake({LevelJson(40), PlayerAt(Vec3(0, 1, c.z)), GhostJson(Vec3(0, 0, 0))});
  ghost()->UpdateMode(c.mode);
  w.Frames(3);
  EXPECT_EQ(ghost()->seesPlayer(), c.seen)
      << "mode " << c.mode << ", player at z " << c.z << ", distance " << ghost()->playerDistance()
      << ", first ray hit " << (ghost()->hit1.object ? ghost()->hit1.object->name() : "nothing");
  // Not alive: she looks, but no routine starts.
  EXPECT_EQ(ghost()->routineState, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, GhostSight,
                         ::testing::Values(SightCase{0, 1.5f, false}, SightCase{0, 4, false},
                                           SightCase{1, 4.5f, true}, SightCase{1, 5.8f, false},
                                           SightCase{2, 4.5f, true}, SightCase{2, 9.5f, true},
                                           SightCase{2, 10.8f, false}, SightCase{3, 9.5f, true},
                                           SightCase{3, 10.8f, false}, SightCase{4, 9.5f, true},
                                           SightCase{4, 10.8f, false}, SightCase{1, -1.5f, true},
                                           SightCase{2, -1.5f, true}, SightCase{3, -1.5f, true},
                                           SightCase{4, -1.5f, true}, SightCase{2, -2.8f, false},
                                           SightCase{4, -2.8f, false}));

TEST_F(GhostTest, ModesSetColliderRaysSpeedsAndPitches) {
  LoadAndBake({LevelJson(20), PlayerAt(Vec3(0, 1, 8)), GhostJson(Vec3(0, 0, 0))});
  Ghost* g = ghost();
  const float o = g->origSpeed;
  struct Row {
    int mode;
    bool collider;
    float ray, speed, pitch;
  } rows[] = {{0, false, 0, o - 0.2f, -0.2f},
              {1, true, 5, o - 0.2f, -0.2f},
              {2, true, 10, o, 0},
              {3, true, 11.5f, o + 0.2f, 0.2f},
              {4, true, 13, o + 0.5f, 0.5f}};
  for (const Row& r : rows) {
    g->UpdateMode(r.mode);
    EXPECT_EQ(g->_col->enabled(), r.collider) << r.mode;
    EXPECT_FLOAT_EQ(g->useRayDistance, r.ray) << r.mode;
    EXPECT_FLOAT_EQ(g->_walkSpeed, r.speed) << r.mode;
    EXPECT_FLOAT_EQ(g->_runSpeed, r.speed) << r.mode;
    EXPECT_FLOAT_EQ(g->walkSrc->pitch, g->origWalkPitch + r.pitch) << r.mode;
    EXPECT_FLOAT_EQ(g->runSrc->pitch, g->origRunPitch + r.pitch) << r.mode;
  }
  g->UpdateMode(4);
  EXPECT_EQ(g->mode(), 4);
  // Outside 0..4 nothing changes.
  g->UpdateMode(3);
  for (int bad : {-1, 5, 1000}) {
    g->UpdateMode(bad);
    EXPECT_EQ(g->mode(), 3);
    EXPECT_TRUE(g->_col->enabled());
    EXPECT_FLOAT_EQ(g->useRayDistance, 11.5f);
    EXPECT_FLOAT_EQ(g->_walkSpeed, o + 0.2f);
    EXPECT_FLOAT_EQ(g->walkSrc->pitch, g->origWalkPitch + 0.2f);
  }
}

// The settings own the difficulty: once she is alive, a difficulty changed during play (in a
// menu) reaches her by itself, and a mode a script set holds until the setting changes.
TEST_F(GhostTest, SheFollowsTheSettingsDifficulty) {
  LoadAndBake({LevelJson(20), PlayerAt(Vec3(0, 1, 8)), GhostJson(Vec3(0, 0, 0)),
               R"({"name": "Settings", "tag": "Settings", "components": [{"type": "Settings"}]})"});
  Settings* s = Settings::Find(w.engine());
  ASSERT_NE(s, nullptr);
  Ghost* g = ghost();
  ASSERT_NE(g, nullptr);
  s->difficulty = 3;
  w.Frames(2);
  EXPECT_NE(g->mode(), 3) << "not alive yet: the stage flow brings her to life";
  g->InitGhost(s->difficulty);
  EXPECT_EQ(g->mode(), 3);
  g->UpdateMode(0);
  w.Frames(2);
  EXPECT_EQ(g->mode(), 0) << "an unchanged setting leaves the script's mode alone";
  s->Step(SettingLevel::Difficulty, 1);
  w.Frames(1);
  EXPECT_EQ(g->mode(), 4);
  EXPECT_FLOAT_EQ(g->useRayDistance, 13);
}

// A plate that cuts the lower ray only, just in front of her eyes: the upper ray reaches the
// player, the lower does not, so she neither sees nor attacks, even well inside the attack
// distance.
TEST_F(GhostTest, LowerRayBlockedMeansNotSeenNorAttacked) {
  for (bool plate : {false, true}) {
    SCOPED_TRACE(plate ? "plate" : "open");
    GhostRig t;
    const std::string blocker =
        plate ? "," + SolidBox("Plate", Vec3(0, 1.35f, 0.6f), Vec3(2, 0.7f, 0.05f)) : "";
    t.LoadAndBake({LevelJson(20), PlayerAt(Vec3(0, 1, 3)),
                   GhostJson(Vec3(0, 0, 0), 0, ", \"attackDistance\": 5"),
                   "{\"name\": \"Extra\", \"children\": [" +
                       (plate ? blocker.substr(1) : std::string()) + "]}"});
    Ghost* g = t.ghost();
    g->UpdateMode(2);
    g->alive = true;
    t.w.Frames(3);
    EXPECT_EQ(g->seesPlayer(), !plate);
    EXPECT_EQ(g->hit1.object.get() != nullptr, true);
    EXPECT_EQ(g->routineState, plate ? 1 : 3);
    EXPECT_EQ(t.player()->HP, plate ? 4 : 3);
  }
}

// Seen at exactly attackDistance she attacks; a hair farther she chases.
TEST_F(GhostTest, SeenAtExactlyAttackDistanceAttacks) {
  for (float extra : {0.0f, -0.01f}) {
    GhostRig t;
    t.LoadAndBake({LevelJson(20), PlayerAt(Vec3(0, 1, 1.2f)), GhostJson(Vec3(0, 0, 0))});
    Ghost* g = t.ghost();
    g->UpdateMode(2);
    t.w.Frames(20);  // the player settles on the floor
    ASSERT_TRUE(g->seesPlayer());
    g->attackDistance = g->playerDistance() + extra;
    g->alive = true;
    t.w.Frames(1);
    if (extra == 0) {
      EXPECT_EQ(g->routineState, 3);
      EXPECT_TRUE(t.log.Has("Slendr:Attack"));
      EXPECT_FALSE(t.log.Has("Slendr:Chase"));
    } else {
      EXPECT_EQ(g->routineState, 2);
      EXPECT_TRUE(t.log.Has("Slendr:Chase"));
      EXPECT_FALSE(t.log.Has("Slendr:Attack"));
    }
  }
}

// Mode 0: blind and passable, even right next to the player; she still patrols.
TEST_F(GhostTest, ModeZeroNeverSeesChasesOrAttacks) {
  LoadAndBake({LevelJson(30), PlayerAt(Vec3(0, 1, 0.9f)), GhostJson(Vec3(0, 0, 0)),
               MarkersJson({Vec3(0, 0, 6), Vec3(6, 0, 0), Vec3(-6, 0, 0), Vec3(0, 0, -6)})});
  ghost()->InitGhost(0);
  agent()->Warp(Vec3(0, 0, 0));
  for (int i = 0; i < 200; ++i) {
    w.Frames(1);
    ASSERT_FALSE(ghost()->seesPlayer());
    ASSERT_NE(ghost()->routineState, 2);
    ASSERT_NE(ghost()->routineState, 3);
  }
  EXPECT_FALSE(ghost()->_col->enabled());
  EXPECT_EQ(player()->HP, 4);
  EXPECT_TRUE(log.Has("Slendr:Walk"));
}

// The dump names her mode, her routine, where she walks and whether she sees the player.
TEST_F(GhostTest, DumpShowsWhySheDoesWhatSheDoes) {
  LoadAndBake({LevelJson(20), PlayerAt(Vec3(0, 1, 4)), GhostJson(Vec3(0, 0, 0))});
  ghost()->UpdateMode(2);
  w.Frames(2);
  const TypeInfo& t = ghost()->type();
  std::vector<std::string> names;
  for (const FieldInfo& f : t.fields) names.push_back(f.name);
  for (const char* want : {"mode", "routineState", "followPos", "seesPlayer", "alive"})
    EXPECT_NE(std::find(names.begin(), names.end(), want), names.end()) << want;
}

}  // namespace
}  // namespace hush::test
