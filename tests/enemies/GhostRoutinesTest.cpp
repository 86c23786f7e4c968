// Follow positions, patrol, hearing, placement, the catch and the end.

#include <set>

#include "GhostFixture.h"
#include "core/Stages.h"
#include "enemies/TriggerGhost.h"
#include "platform/scene/SceneManager.h"

namespace hush::test {
namespace {

std::vector<Vec3> AlongX(const std::vector<float>& xs) {
  std::vector<Vec3> out;
  for (float x : xs) out.emplace_back(x, 0, 0);
  return out;
}

// The player stands at the origin; markers lie along +x at these distances.
struct UseCase {
  const char* name;
  std::vector<float> markers;
  std::vector<float> expected;  // nearest first
};

TEST_F(GhostTest, UsePositionsAreTheFourNearestPlusThoseWithin30) {
  const UseCase cases[] = {
      {"four far away", {45, 38, 60, 33}, {33, 38, 45, 60}},
      {"ten", {3, 45, 6, 29.5f, 9, 31, 12, 25, 35, 40}, {3, 6, 9, 12, 25, 29.5f}},
      {"ten, all near", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 2, 3, 4, 5, 6, 7}},
  };
  for (const UseCase& c : cases) {
    SCOPED_TRACE(c.name);
    GhostRig t;
    t.LoadAndBake({LevelJson(130), PlayerAt(Vec3(0, 1, 0)), GhostJson(Vec3(0, 0, -3)),
                   MarkersJson(AlongX(c.markers))});
    Ghost* g = t.ghost();
    g->GetFollowPositions();
    g->CalcUsePositions();
    ASSERT_EQ(g->UseFollowPositions_.size(), c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i)
      EXPECT_NEAR(g->UseFollowPositions_[i].x, c.expected[i], 1e-4) << i;
    // Each entry takes her own height.
    for (const Vec3& p : g->UseFollowPositions_) EXPECT_FLOAT_EQ(p.y, t.ghostAt().y);
  }
}

// A second collection lists every marker twice, and equal entries can both be used.
TEST_F(GhostTest, SecondCollectionDuplicatesEveryPosition) {
  LoadAndBake({LevelJson(80), PlayerAt(Vec3(0, 1, 0)), GhostJson(Vec3(0, 0, -3)),
               MarkersJson(AlongX({3, 6, 35, 40}))});
  ghost()->GetFollowPositions();
  ghost()->GetFollowPositions();
  ASSERT_EQ(ghost()->SrcFollowPositions_.size(), 8u);
  ghost()->CalcUsePositions();
  ASSERT_EQ(ghost()->UseFollowPositions_.size(), 4u);
  EXPECT_FLOAT_EQ(ghost()->UseFollowPositions_[0].x, 3);
  EXPECT_FLOAT_EQ(ghost()->UseFollowPositions_[1].x, 3);
  EXPECT_FLOAT_EQ(ghost()->UseFollowPositions_[2].x, 6);
  EXPECT_FLOAT_EQ(ghost()->UseFollowPositions_[3].x, 6);
}

// A marker on a separate platform cannot be walked to: it is left out.
TEST_F(GhostTest, UnreachableFollowPositionIsSkipped) {
  const std::string island = "," + SolidBox("Island", Vec3(20, -0.25f, 0), Vec3(4, 0.5f, 4));
  LoadAndBake(
      {LevelJson(20, island), PlayerAt(Vec3(0, 1, 0)), GhostJson(Vec3(0, 0, -3)),
       MarkersJson({Vec3(2, 0, 0), Vec3(20, 0, 0), Vec3(4, 0, 0), Vec3(6, 0, 0), Vec3(8, 0, 0)})});
  ghost()->GetFollowPositions();
  ghost()->CalcUsePositions();
  ASSERT_EQ(ghost()->UseFollowPositions_.size(), 4u);
  for (const Vec3& p : ghost()->UseFollowPositions_) EXPECT_LT(p.x, 10);
  EXPECT_FALSE(log.Contains("fewer than 4"));
}

// Over many draws she never starts at the farthest use position nor where she is headed,
// and never heads for the farthest one.
TEST_F(GhostTest, InitGhostNeverUsesTheFarthestAndNeverStartsAtFollowPos) {
  LoadAndBake({LevelJson(40), PlayerAt(Vec3(0, 1, 0)), GhostJson(Vec3(0, 0, -3)),
               MarkersJson(AlongX({3, 6, 9, 12}))});
  Ghost* g = ghost();
  std::set<int> starts, targets;
  for (int i = 0; i < 40; ++i) {
    g->SrcFollowPositions_.clear();
    g->InitGhost(0);
    const auto& use = g->UseFollowPositions_;
    ASSERT_EQ(use.size(), 4u);
    int start = -1, target = -1;
    for (int k = 0; k < 4; ++k) {
      const Vec3 u = use[static_cast<size_t>(k)];
      if (std::abs(u.x - ghostAt().x) < 0.05f && std::abs(u.z - ghostAt().z) < 0.05f) start = k;
      if (u == g->followPos) target = k;
    }
    ASSERT_GE(start, 0) << "she starts at a use position";
    ASSERT_GE(target, 0);
    EXPECT_NE(start, 3);
    EXPECT_NE(target, 3);
    EXPECT_NE(start, target);
    starts.insert(start);
    targets.insert(target);
  }
  EXPECT_EQ(starts.size(), 3u);
  EXPECT_EQ(targets.size(), 3u);
  EXPECT_TRUE(log.Has("Init Ghost"));
}

// The farthest use position from the player other than the last spawn point, or where she
// stands when none is farther.
TEST_F(GhostTest, ResetPositionRule) {
  LoadAndBake({LevelJson(40), PlayerAt(Vec3(0, 1, 0)), GhostJson(Vec3(0, 0, 5))});
  Ghost* g = ghost();
  g->UseFollowPositions_ = {Vec3(3, 0, 0), Vec3(-12, 0, 0), Vec3(9, 0, 0)};
  EXPECT_EQ(g->GetResetPosition(), Vec3(-12, 0, 0));
  g->ResetPosition();
  EXPECT_NEAR(ghostAt().x, -12, 0.05f);
  EXPECT_EQ(g->_lastSpawnPosition, Vec3(-12, 0, 0));
  // The last spawn point is skipped: the next farthest, if farther than she stands.
  agent()->Warp(Vec3(0, 0, 2));
  EXPECT_EQ(g->GetResetPosition(), Vec3(9, 0, 0));
  // None farther than she is: her own position.
  agent()->Warp(Vec3(15, 0, 0));
  EXPECT_NEAR(g->GetResetPosition().x, 15, 0.05f);
}

// She patrols: walks to her follow position, idles, picks another, walks again.
TEST_F(GhostTest, PatrolsBetweenUsePositions) {
  LoadAndBake({LevelJson(40), PlayerAt(Vec3(-15, 1, -15)), GhostJson(Vec3(0, 0, 0)),
               MarkersJson({Vec3(4, 0, 4), Vec3(-4, 0, 4), Vec3(4, 0, -4), Vec3(-4, 0, -4)})});
  ghost()->InitGhost(0);
  const Vec3 first = ghost()->followPos;
  w.Seconds(8);
  EXPECT_TRUE(log.Has("Slendr:Walk"));
  EXPECT_TRUE(log.Has("Slendr:ReachedPosition"));
  EXPECT_NE(ghost()->followPos, first);
  w.Seconds(15);
  EXPECT_GE(log.Count("Slendr:ReachedPosition"), 2);
  // Her renderers are on once she lives.
  for (const Ref<MeshRenderer>& r : ghost()->_ren) EXPECT_TRUE(r->enabled());
}

// A noise stops the chase at once; still seeing the player, she chases again next frame. A
// noise she cannot walk to (on an island) is ignored and the chase goes on.
TEST(GhostNoise, StopsAChaseUnlessSheCannotReachIt) {
  struct Row {
    const char* name;
    Vec3 noise;
    bool heard;
  } rows[] = {{"reachable", Vec3(-5, 0.7f, -5), true},
              {"on an island she cannot reach", Vec3(25, 0, 0), false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    GhostRig t;
    const std::string island = "," + SolidBox("Island", Vec3(25, -0.25f, 0), Vec3(4, 0.5f, 4));
    t.LoadAndBake({LevelJson(30, island), PlayerAt(Vec3(0, 1, 6)), GhostJson(Vec3(0, 0, 0))});
    Ghost* g = t.ghost();
    g->UpdateMode(2);
    g->alive = true;
    t.w.Frames(3);
    ASSERT_EQ(g->routineState, 2);
    g->SetFollowPosition(r.noise);
    if (r.heard) {
      EXPECT_EQ(g->routineState, 1);
      EXPECT_NEAR(g->_lastChasePosition.x, -5, 1e-3);
      EXPECT_NEAR(g->_lastChasePosition.z, -5, 1e-3);
      EXPECT_TRUE(t.log.Contains("Ghost: heard a noise at (-5.0, 0.7, -5.0)"));
    } else {
      EXPECT_EQ(g->routineState, 2) << "the chase goes on";
      EXPECT_TRUE(t.log.Contains("she cannot reach; ignored"));
      EXPECT_FALSE(t.log.Contains("Ghost: heard a noise"));
    }
    t.w.Frames(1);
    EXPECT_EQ(g->routineState, 2);
    EXPECT_EQ(t.log.Count("Slendr:Chase"), r.heard ? 2 : 1);
  }
}

// Hearing does not ask whether she lives: before InitGhost and after End she still goes.
TEST_F(GhostTest, NoisesBeforeInitAndAfterEnd) {
  for (bool ended : {false, true}) {
    SCOPED_TRACE(ended ? "after End" : "before InitGhost");
    GhostRig t;
    t.LoadAndBake({LevelJson(30), PlayerAt(Vec3(-12, 1, -12)), GhostJson(Vec3(0, 0, 0)),
                   MarkersJson({Vec3(4, 0, 4), Vec3(-4, 0, 4), Vec3(4, 0, -4), Vec3(-4, 0, -4)})});
    Ghost* g = t.ghost();
    if (ended) {
      g->InitGhost(2);
      t.w.Seconds(2);
      const int before = g->myAudSrc->oneShotCount();
      g->End();
      g->End();
      EXPECT_EQ(g->myAudSrc->oneShotCount(), before + 1) << "the end cry, once";
      EXPECT_FALSE(g->alive);
      EXPECT_TRUE(g->end);
    }
    const Vec3 noise(8, 0, 8);
    g->SetFollowPosition(noise);
    EXPECT_EQ(g->routineState, 1);
    t.w.Seconds(8);
    const Vec3 at = t.ghostAt();
    EXPECT_LT(glm::distance(Vec3(at.x, 0, at.z), noise), g->ChaseStoppingDistance + 0.3f);
    EXPECT_FALSE(g->alive);
  }
}

// After End the decision starts nothing, even with the player in plain view.
TEST_F(GhostTest, EndStopsTheDecision) {
  LoadAndBake({LevelJson(30), PlayerAt(Vec3(0, 1, 4)), GhostJson(Vec3(0, 0, 0))});
  Ghost* g = ghost();
  g->UpdateMode(2);
  g->End();
  g->alive = false;
  w.Frames(10);
  EXPECT_TRUE(g->seesPlayer());
  EXPECT_EQ(g->routineState, 0);
}

TEST_F(GhostTest, TriggerGhostCallsHerToItsObject) {
  LoadAndBake(
      {LevelJson(30), PlayerAt(Vec3(-12, 1, -12)), GhostJson(Vec3(0, 0, 0)),
       R"({"name": "Bottle", "position": [6, 0.5, -6], "components": [{"type": "TriggerGhost"}]})"});
  w.Get<TriggerGhost>("/Bottle")->TriggerGhostPosition();
  EXPECT_EQ(ghost()->routineState, 1);
  EXPECT_NEAR(ghost()->_lastChasePosition.x, 6, 1e-3);
  EXPECT_NEAR(ghost()->_lastChasePosition.z, -6, 1e-3);
}

// The world's origin is a place like any other: a noise there is heard and followed. The floor
// sits so that she stands at height 0, where the origin itself is her destination.
TEST_F(GhostTest, ANoiseAtTheOriginIsFollowed) {
  LogCapture log;
  LoadAndBake(
      {R"({"name": "Level", "components": [{"type": "NavMeshSurface", "collectObjects": 2,
           "agentRadius": 0.35, "agentHeight": 2.0, "voxelSize": 0.15}], "children": [)" +
           SolidBox("Floor", Vec3(0, -0.35f, 0), Vec3(30, 0.5f, 30)) + "]}",
       PlayerAt(Vec3(-12, 1, -12)), GhostJson(Vec3(6, 0, 6)),
       R"({"name": "Bottle", "position": [0, 0.5, 0], "components": [{"type": "TriggerGhost"}]})"});
  auto* trigger = w.Get<TriggerGhost>("/Bottle");
  ASSERT_NE(trigger, nullptr);
  trigger->TriggerGhostPosition();
  EXPECT_FALSE(log.Contains("cannot reach")) << "the origin was taken for no destination";
  EXPECT_EQ(ghost()->routineState, 1);
  EXPECT_NEAR(ghost()->_lastChasePosition.x, 0, 1e-3);
  EXPECT_NEAR(ghost()->_lastChasePosition.z, 0, 1e-3);
}

// No ghost in the level: a noise maker finds none, says nothing and keeps working.
TEST_F(GhostTest, TriggerGhostWithoutAGhost) {
  LogCapture log;
  LoadAndBake({LevelJson(10), PlayerAt(Vec3(0, 1, 0)),
               R"({"name": "Bottle", "components": [{"type": "TriggerGhost"}]})"});
  auto* trigger = w.Get<TriggerGhost>("/Bottle");
  ASSERT_NE(trigger, nullptr);
  EXPECT_FALSE(trigger->_ghost);
  trigger->TriggerGhostPosition();
  w.Frames(2);
  EXPECT_EQ(w.Get<TriggerGhost>("/Bottle"), trigger) << "it stays on its object";
  for (const LogLine& l : log.lines()) EXPECT_EQ(l.level, LogLevel::Info) << l.text;
}

// Fewer than 4 markers: one warning naming the level; she patrols among those there are,
// and with none she stands still.
TEST_F(GhostTest, FewerThanFourFollowPositions) {
  for (int n : {2, 0}) {
    SCOPED_TRACE(n);
    GhostRig t;
    std::vector<Vec3> at = {Vec3(5, 0, 5), Vec3(-5, 0, 5)};
    at.resize(static_cast<size_t>(n));
    t.LoadAndBake(
        {LevelJson(30), PlayerAt(Vec3(-12, 1, -12)), GhostJson(Vec3(0, 0, 0)), MarkersJson(at)},
        "Attic");
    Ghost* g = t.ghost();
    g->InitGhost(2);
    const Vec3 start = t.ghostAt();
    t.w.Seconds(12);
    EXPECT_EQ(t.log.Count(
                  "Ghost: level \"Attic\" has " + std::to_string(n) +
                  " reachable follow positions (objects tagged \"GhostPositions\"), fewer than 4; "
                  "she patrols among those there are"),
              1);
    if (n == 0) {
      EXPECT_LT(glm::distance(t.ghostAt(), start), 0.05f);
      EXPECT_EQ(g->routineState, 1);
    } else {
      EXPECT_TRUE(t.log.Has("Slendr:ReachedPosition"));
    }
  }
}

// Without an agent or an animator she removes herself with one error line; the level goes on.
TEST_F(GhostTest, MissingAgentOrAnimatorRemovesHer) {
  for (const char* type : {"NavMeshAgent", "Animator"}) {
    SCOPED_TRACE(type);
    GhostRig t;
    const std::string other = std::string(type) == "NavMeshAgent"
                                  ? R"({"type": "Animator", "controller": "ghost"})"
                                  : R"({"type": "NavMeshAgent"})";
    ASSERT_TRUE(t.w.Load(SceneJson(
        "Broken", {ManagementJson(2, false), PlayerJson(),
                   R"({"name": "Ghost", "tag": "Ghost", "components": [{"type": "Ghost"}, )" +
                       other + "]}"})));
    t.w.Frames(3);
    EXPECT_EQ(
        t.log.Count(std::string("Ghost: \"Ghost\" has no ") + type + "; the ghost is removed"), 1);
    EXPECT_EQ(t.w.Get<Ghost>("/Ghost"), nullptr);
    EXPECT_NE(t.w.Find("/Player"), nullptr);
  }
}

// Each catch runs the player's respawn (to the respawn points 1 and 2, she far away); the
// third ends the game like a death.
TEST_F(GhostTest, CatchRunsTheRespawnAndTheThirdEndsTheGame) {
  LoadAndBake({ManagementJson(0, false), LevelJson(40), PlayerAt(Vec3(0, 1, 0)),
               GhostJson(Vec3(0, 0, -6)),
               MarkersJson({Vec3(12, 0, 12), Vec3(-12, 0, 12), Vec3(12, 0, -12), Vec3(-12, 0, -12),
                            Vec3(3, 0, 3)}),
               R"({"name": "Objects", "tag": "Objects", "children": [
                    {"name": "Corpse1", "position": [15, 0, 15]},
                    {"name": "Corpse2", "position": [15, 0, -15]}]},
                  {"name": "RespawnPosition", "tag": "RespawnPosition", "children": [
                    {"name": "P0", "position": [-2, 1, -2]}, {"name": "P1", "position": [-6, 1, 2]},
                    {"name": "P2", "position": [6, 1, -2]}]})"});
  w.Get<Stages>("/Management")->InitGhost();
  Ghost* g = ghost();
  ASSERT_TRUE(g->alive);
  const float respawnX[] = {-6, 6};
  for (int c = 0; c < 3; ++c) {
    SCOPED_TRACE(c);
    w.Frames(2);
    // Right in front of the player, looking at them.
    const Vec3 p = w.Find("/Player")->transform().position();
    agent()->Warp(Vec3(p.x, 0, p.z - 0.9f));
    w.Find("/Ghost")->transform().SetRotation(Quat(1, 0, 0, 0));
    const int attacks = log.Count("Slendr:Attack");
    w.Frames(3);
    ASSERT_EQ(log.Count("Slendr:Attack"), attacks + 1);
    EXPECT_EQ(player()->HP, 3);
    w.Seconds(4);
    if (c < 2) {
      const Vec3 now = w.Find("/Player")->transform().position();
      EXPECT_NEAR(now.x, respawnX[c], 0.1f);
      // She was put far from the player.
      EXPECT_GT(glm::distance(ghostAt(), now), 8.0f);
    }
  }
  w.Seconds(3);
  EXPECT_EQ(w->scenes().activeSceneName(), "Level_End_Death");
}

// Losing sight of the knocked-out player for a moment and attacking again before the respawn
// placed her is not a second catch.
TEST_F(GhostTest, SecondAttackBeforeTheRespawnIsNoSecondCatch) {
  LoadAndBake(
      {ManagementJson(0, false), LevelJson(40), PlayerAt(Vec3(0, 1, 0)),
       GhostJson(Vec3(0, 0, -0.9f)),
       MarkersJson({Vec3(12, 0, 12), Vec3(-12, 0, 12), Vec3(12, 0, -12), Vec3(-12, 0, -12)}),
       R"({"name": "RespawnPosition", "tag": "RespawnPosition", "children": [
                    {"name": "P0", "position": [-2, 1, -2]}, {"name": "P1", "position": [-6, 1, 2]},
                    {"name": "P2", "position": [6, 1, -2]}]})"});
  Ghost* g = ghost();
  g->UpdateMode(2);
  g->alive = true;
  w.Frames(2);
  ASSERT_EQ(log.Count("Slendr:Attack"), 1);
  g->routineState = 0;  // as if she had lost sight for a frame
  w.Frames(2);
  ASSERT_EQ(log.Count("Slendr:Attack"), 2);
  // The respawn placed the player (at 2 s); one respawn ran, not two.
  w.Seconds(2.5f);
  EXPECT_EQ(w.Get<Stages>("/Management")->Attempt_, 2);
  EXPECT_NEAR(w.Find("/Player")->transform().position().x, -6, 0.1f);
}

}  // namespace
}  // namespace hush::test
