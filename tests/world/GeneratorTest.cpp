#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "core/Management.h"
#include "core/SaveSlots.h"
#include "core/SaveTypeGame.h"
#include "core/SaveTypePlayer.h"
#include "core/Stages.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshPath.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/save/SaveSerializer.h"
#include "world/IntroMap.h"

namespace hush::test {
namespace {

// One world size with the amounts the generator should hold after loading: size 0 wants 4 corridor
// openings and 6 rooms, size 3 wants 12 and 14.
struct SizeCase {
  int worldSize;
  int corridors;  // wanted openings after the adjustment
  int rooms;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
  *os << "world size " << c.worldSize;
}

class GeneratedLevelTest : public ::testing::TestWithParam<SizeCase> {};

// For every world size and a few seeds: the area grows without overlaps, with exactly the
// wanted rooms, every room reachable on the baked mesh from the first corridor, and the stage
// flow is started.
TEST_P(GeneratedLevelTest, GrowsWithoutOverlapsAndEveryRoomIsReachable) {
  const SizeCase c = GetParam();
  for (int seed : {1, 7, 12}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // Declared before the world so that messages logged while loading are caught as well.
    LogCapture log;
    GeneratedWorld w;
    ASSERT_TRUE(w.Load(GeneratedSceneText(seed, c.worldSize)));
    ProcedualAreaGenerator* g = w.generator();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->CorridorAmount_, c.corridors);
    EXPECT_EQ(g->RoomAmount_, c.rooms);
    ASSERT_TRUE(w.RunUntilStarted());
    EXPECT_TRUE(g->Done_);
    EXPECT_TRUE(log.Has("NavMeshes Baked."));
    EXPECT_TRUE(log.Has("Procedual Meshes Baked."));
    // Restarting is allowed; this fails only when the message appears although the restart counter
    // is still 0.
    EXPECT_FALSE(log.Has("Restart Generator!") && g->Restarts_ == 0);

    const std::vector<Piece> rooms = w.Pieces("Rooms");
    const std::vector<Piece> all = w.AllPieces();
    EXPECT_EQ(static_cast<int>(rooms.size()), c.rooms);
    // The 1 is the first corridor, which fills no opening. It is a lower bound because a forced
    // corridor opening isn't counted when no corridor is wanted; size 0 therefore gives at least 5
    // pieces that are not rooms.
    EXPECT_GE(static_cast<int>(all.size() - rooms.size()), 1 + c.corridors);
    // The start room (x -3..3, z -8..0) is a piece of the level too.
    std::vector<std::pair<Vec2, Vec2>> boxes{{Vec2(-3, -8), Vec2(3, 0)}};
    for (const Piece& p : all) {
      Vec2 lo, hi;
      Footprint(p, lo, hi);
      boxes.emplace_back(lo, hi);
    }
    // Tests each pair once, on the ground plane, with z held in the y of Vec2. The 0.05 slack lets
    // neighbours share an edge: for x ranges -3..3 and 3..9, 3 < 2.95 is false, so they don't
    // overlap.
    for (size_t a = 0; a < boxes.size(); ++a) {
      for (size_t b = a + 1; b < boxes.size(); ++b) {
        const bool overlap = boxes[a].first.x < boxes[b].second.x - 0.05f &&
                             boxes[b].first.x < boxes[a].second.x - 0.05f &&
                             boxes[a].first.y < boxes[b].second.y - 0.05f &&
                             boxes[b].first.y < boxes[a].second.y - 0.05f;
        EXPECT_FALSE(overlap) << "pieces " << a << " and " << b << " overlap";
      }
    }

    NavigationSystem& nav = w->System<NavigationSystem>();
    ASSERT_TRUE(nav.hasMesh());
    GameObject* first = g->Corridors_->child(0);
    const Vec3 from = first->transform().TransformPoint(Vec3(0, 0, 3));
    for (GameObject* room : g->Rooms_->children()) {
      NavMeshPath path;
      const Vec3 to = room->transform().TransformPoint(Vec3(0, 0, 1.2f));
      // A returned path is not enough, so the status must also say that it is complete.
      ASSERT_TRUE(nav.CalculatePath(from, to, -1, path)) << room->path();
      EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete) << room->path();
    }

    // Every placed piece but the first went to the map, and the start room announced itself.
    IntroMap* map = w.Get<IntroMap>("/MapSystem");
    EXPECT_EQ(map->MapListCorridors_.size() + map->MapListRooms_.size(), all.size() - 1 + 1);
  }
}

INSTANTIATE_TEST_SUITE_P(WorldSizes, GeneratedLevelTest,
                         ::testing::Values(SizeCase{0, 4, 6}, SizeCase{1, 6, 8}, SizeCase{2, 9, 11},
                                           SizeCase{3, 12, 14}));

// The scene's scout walks from the start room to the room farthest from it.
TEST(GeneratedLevel, AnAgentSentAcrossTheLevelReachesTheFarRoom) {
  GeneratedWorld w;
  ASSERT_TRUE(w.Load(GeneratedSceneText(7, 3)));
  ASSERT_TRUE(w.RunUntilStarted());
  GameObject* far = nullptr;
  for (GameObject* room : w.generator()->Rooms_->children()) {
    // Distance is measured from the origin, which lies on the edge of the start room; the null
    // test takes the first room before anything is compared.
    if (!far ||
        glm::length(room->transform().position()) > glm::length(far->transform().position()))
      far = room;
  }
  ASSERT_NE(far, nullptr);
  const Vec3 goal = far->transform().TransformPoint(Vec3(0, 0, 3));
  NavMeshAgent* scout = w.Get<NavMeshAgent>("/Scout");
  ASSERT_TRUE(scout->SetDestination(goal));
  // The frame limit ends the test when the agent gets stuck short of the goal.
  for (int i = 0; i < 2000 && glm::length(w.Find("/Scout")->transform().position() - goal) > 0.8f;
       ++i)
    w.Frames(1);
  const Vec3 at = w.Find("/Scout")->transform().position();
  // Height is ignored here. The loop above measures in three dimensions and the flat distance is
  // never longer, so leaving it by arrival satisfies this check.
  EXPECT_LT(glm::length(Vec2(at.x, at.z) - Vec2(goal.x, goal.z)), 0.8f) << glm::length(goal);
  // Guards the test itself: the chosen room must be far enough away for the walk to mean
  // something.
  EXPECT_GT(glm::length(goal), 12.0f);
}

TEST(GeneratedLevel, DeveloperModeKeepsTheScenesAmounts) {
  GeneratedWorld w;
  ASSERT_TRUE(w.Load(GeneratedSceneText(3, -1)));
  EXPECT_EQ(w.generator()->CorridorAmount_, 6);
  EXPECT_EQ(w.generator()->RoomAmount_, 8);
}

TEST(GeneratedLevel, TheSameSeedGrowsTheSameLayoutAndAnotherSeedAnother) {
  // Each call builds and destroys its own world, so equal results can't come from shared state;
  // the pieces are returned by value and outlive it.
  auto grow = [](int seed) {
    GeneratedWorld w;
    EXPECT_TRUE(w.Load(GeneratedSceneText(seed, 3)));
    EXPECT_TRUE(w.RunUntilStarted());
    EXPECT_EQ(w.generator()->Seed_, seed);
    return w.AllPieces();
  };
  const std::vector<Piece> a = grow(7), b = grow(7), c = grow(8);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST(GeneratedLevel, TheSeedIsLoggedAndKeptForTheSave) {
  LogCapture log;
  GeneratedWorld w;
  ASSERT_TRUE(w.Load(GeneratedSceneText(-1, 1)));
  const int seed = w.generator()->Seed_;
  // The scene was given -1, so a value of 0 or more shows that a seed was drawn.
  EXPECT_GE(seed, 0);
  EXPECT_TRUE(log.Has("Procedual seed " + std::to_string(seed)));
  EXPECT_EQ(w.Get<Management>("/Management")->LevelSeed_, seed);
}

// A continued game reads the seed back from the slot's header and grows the same layout; no
// --seed is given, so without the save each run would draw its own.
TEST(GeneratedLevel, AContinuedSlotRegrowsItsLayout) {
  const std::string data = MakeTempDir("slot");
  std::vector<Piece> first;
  int seed = -1;
  {
    // Both worlds use the same data directory, and the scope destroys the first before the second
    // opens it.
    GeneratedWorld w(data);
    ASSERT_TRUE(w.Load(GeneratedSceneText(-1, 2, 2)));
    ASSERT_TRUE(w.RunUntilStarted());
    w.Seconds(1.0f);  // stage 1 saves
    first = w.AllPieces();
    seed = w.generator()->Seed_;
  }
  {
    LogCapture log;
    GeneratedWorld w(data);
    ASSERT_TRUE(w.Load(GeneratedSceneText(-1, 2, 2, true)));
    // The message shows that the seed came from the slot, which an equal layout alone would not.
    EXPECT_TRUE(log.Has("Procedual seed " + std::to_string(seed) + " (from save slot 2)"));
    ASSERT_TRUE(w.RunUntilStarted());
    EXPECT_EQ(w.AllPieces(), first);
  }
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
}

// A slot whose header keeps no world size (written before sizes were kept: it reads as -1,
// see LevelSeedRecord) comes back with its seed, at the size the menu holds.
TEST(GeneratedLevel, ASlotWithoutItsWorldSizeGrowsAtTheChosenSize) {
  const std::string data = MakeTempDir("slot");
  {
    LogCapture log;
    GeneratedWorld w(data);
    SaveStore& saves = w->System<SaveSerializer>().store();
    ASSERT_TRUE(SaveSlots::Write(saves, 2, SaveTypeGame{"", "", "Level_1", 1, 4242, -1}, {}));
    ASSERT_TRUE(w.Load(GeneratedSceneText(-1, 3, 2, true)));
    EXPECT_TRUE(log.Has("Procedual seed 4242 (from save slot 2)"));
    EXPECT_TRUE(log.Has("Save slot 2 keeps no world size; the area grows at the chosen size 3"));
    EXPECT_EQ(w.generator()->CorridorAmount_, 6 + 6);
    EXPECT_EQ(w.Get<Management>("/Management")->LevelWorldSize_, 3);
  }
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
}

struct BrokenCase {
  const char* what;
  // A plain function pointer, so the lambdas given for it can't capture anything.
  void (*edit)(nlohmann::json& scene);
  const char* error;  // part of the one error line
};

void PrintTo(const BrokenCase& c, std::ostream* os) {
  *os << c.what;
}

class BrokenSourceTest : public ::testing::TestWithParam<BrokenCase> {};

// A broken set-up grows nothing, says so once, and still starts the level.
TEST_P(BrokenSourceTest, LogsOneErrorAndStillStartsTheLevel) {
  const BrokenCase c = GetParam();
  nlohmann::json scene = nlohmann::json::parse(GeneratedSceneText(3, -1));
  c.edit(scene);
  LogCapture log;
  GeneratedWorld w;
  ASSERT_TRUE(w.Load(scene.dump()));
  ASSERT_TRUE(w.RunUntilStarted(100));
  int errors = 0;
  for (const LogLine& l : log.lines()) errors += l.level == LogLevel::Error;
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(log.Contains(c.error));
  // Not even the first corridor may have been placed.
  EXPECT_EQ(w.generator()->Corridors_->childCount(), 0);
  EXPECT_TRUE(w.generator()->Done_);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSourceTest,
    ::testing::Values(
        BrokenCase{"no rooms",
                   [](nlohmann::json& s) {
                     // Renaming leaves the group and its children in the scene but makes the
                     // lookup by name fail.
                     for (auto& c : ObjectNamed(s, "AreaSource")["children"]) {
                       if (c["name"] == "Rooms") c["name"] = "Chambers";
                     }
                   },
                   "source object /AreaSource has no \"Rooms\""},
        BrokenCase{"no walls",
                   [](nlohmann::json& s) {
                     // Replaces the whole template with an object that has only a name, which
                     // drops the children that held its walls.
                     ObjectNamed(s, "WorldTemplates")["children"][0] = {{"name", "Corridor"}};
                   },
                   "corridor /WorldTemplates/Corridor has no walls"}),
    [](const auto& info) {
      // gtest doesn't accept spaces in parameter names and needs them unique. Whatever isn't "no
      // rooms" becomes NoWalls, so a third case needs a name of its own here.
      return std::string(info.param.what) == "no rooms" ? "NoRooms" : "NoWalls";
    });

// The map shows every piece the generator can grow: at the largest size, no symbol falls
// outside the map's surface.
TEST(GeneratedLevel, TheMapDrawsEveryPieceAtTheLargestSize) {
  for (int seed : {1, 2, 3, 7, 11}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    GeneratedWorld w;
    ASSERT_TRUE(w.Load(GeneratedSceneText(seed, 3)));
    ASSERT_TRUE(w.RunUntilStarted());
    IntroMap* map = w.Get<IntroMap>("/MapSystem");
    for (int i = 0; i < 1200 && !map->done(); ++i) w.Frames(1);
    ASSERT_TRUE(map->done());
    size_t drawn = 0;
    for (GameObject* o : w.Find("/MapSystem/MapGround")->children())
      drawn += o->name() != "Map" && o->name() != "MapLight" && o->activeSelf();
    EXPECT_EQ(drawn, map->MapListCorridors_.size() + map->MapListRooms_.size());
  }
}

}  // namespace
}  // namespace hush::test
