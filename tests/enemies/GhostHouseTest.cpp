// The ghost's sample level as it ships: stage 2 brings her to life, a pushed box calls her,
// she catches the player who stands in her view, the respawn brings the player back, and the
// third catch ends the game.

#include <filesystem>

#include "GhostFixture.h"
#include "core/Management.h"
#include "core/Stages.h"
#include "platform/input/InputSystem.h"
#include "platform/input/KeyCode.h"
#include "platform/scene/SceneManager.h"

namespace hush::test {
namespace {

class GhostHouse : public GhostTest {
 protected:
  GhostHouse() {
    namespace fs = std::filesystem;
    const std::string from = HUSH_CONTENT_DIR;
    fs::copy_file(from + "/scenes/GhostHouse.json", w.contentDir() + "/scenes/GhostHouse.json");
    // The doors and their icons as they ship (the player keeps the test world's stand-ins).
    for (const char* t : {"door", "door_frame", "icon"})
      fs::copy_file(from + "/templates/" + t + ".json",
                    w.contentDir() + "/templates/" + t + ".json");
  }
  void LoadHouse() {
    const LoadResult r = w->scenes().LoadSceneNow("GhostHouse");
    ASSERT_TRUE(r.ok) << r.error;
    w.Seconds(1);
    ASSERT_TRUE(w->System<NavigationSystem>().hasMesh());
  }
  /// Seconds until a log line equal to `text` appears `count` times, or -1 after `limit`.
  float Until(const std::string& text, int count, float limit) {
    for (float t = 0; t < limit; t += kTestDt) {
      if (log.Count(text) >= count) return t;
      w.Frames(1);
    }
    return -1;
  }
};

TEST_F(GhostHouse, HuntsFromStageTwoToTheThirdCatch) {
  LoadHouse();
  EXPECT_FALSE(ghost()->alive);
  w.Get<Management>("/Management")->GoToStage(2);
  EXPECT_TRUE(ghost()->alive);
  EXPECT_GE(ghost()->UseFollowPositions_.size(), 4u);
  EXPECT_EQ(ghost()->mode(), 2);

  // Stage 3's markers start switched off.
  EXPECT_EQ(w->FindObjectsWithTag("GhostPositions", true).size(),
            w->FindObjectsWithTag("GhostPositions").size() + 2);

  // The player strafes into the box beside the start: she hears it.
  w.Seconds(1.5f);
  GameObject* root = w.Find("/Player");
  InputSystem& input = w->System<InputSystem>();
  input.InjectKey(KeyCode::A, true);
  w.Seconds(1);
  input.InjectKey(KeyCode::A, false);
  EXPECT_TRUE(log.Contains("Ghost: heard a noise at"));

  // She comes, sees the player standing there and catches them within bounded time.
  ASSERT_GE(Until("Slendr:Attack", 1, 30), 0);
  EXPECT_TRUE(log.Has("Slendr:Chase"));
  w.Seconds(4);
  const Vec3 point1 = w.Find("/RespawnPosition")->child(1)->transform().position();
  const Vec3 at = root->transform().position();
  EXPECT_NEAR(at.x, point1.x, 0.1f);
  EXPECT_NEAR(at.z, point1.z, 0.1f);
  EXPECT_EQ(w.Get<Stages>("/Management")->Attempt_, 2);

  // Two more catches, each after a noise next to the player; the third ends the game.
  Stages* stages = w.Get<Stages>("/Management");
  for (int c = 2; c <= 3; ++c) {
    const Vec3 p = root->transform().position();
    ghost()->SetFollowPosition(Vec3(p.x, 0, p.z));
    // Attempt_ counts the respawns begun: one per catch.
    float waited = 0;
    while (stages->Attempt_ < c + 1 && waited < 40) {
      w.Frames(1);
      waited += kTestDt;
    }
    ASSERT_EQ(stages->Attempt_, c + 1) << "catch " << c;
    w.Seconds(4);
  }
  w.Seconds(2);
  EXPECT_EQ(w->scenes().activeSceneName(), "Level_End_Death");
}

}  // namespace
}  // namespace hush::test
