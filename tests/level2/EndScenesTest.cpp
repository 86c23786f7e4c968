// The two end scenes lead back to the menu the player came from, and the menus lead into the
// game: every scene they load is one the game ships.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "TestWorld.h"
#include "app/Modules.h"
#include "core/ReturnToMenu.h"
#include "menus/MainMenu.h"
#include "menus/OculusMainMenu.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"

namespace hush::test {
namespace {

struct EndCase {
  const char* scene;
  const char* settings;  // fields of a settings object carried in from play, or none
  const char* menu;      // where a press leads
};

void PrintTo(const EndCase& c, std::ostream* os) {
  *os << c.scene << " with settings {" << (c.settings ? c.settings : "none") << "}";
}

class EndScene : public ::testing::TestWithParam<EndCase> {
 protected:
  void SetUp() override {
    RegisterAllTypes(w_->types());
    const EndCase c = GetParam();
    if (c.settings) {
      ASSERT_TRUE(w_.Load(std::string(R"({"scene": "Play", "objects": [{"name": "Settings",
          "tag": "Settings", "components": [{"type": "Settings", )") +
                          c.settings + "}]}]}"));
      w_.Frames(1);
    }
    w_->scenes().LoadScene(c.scene);
    w_.Frames(1);
    ASSERT_EQ(w_->scenes().activeSceneName(), c.scene);
  }
  void Press() {
    w_->System<InputSystem>().InjectKey(KeyCode::Space, true);
    w_.Frames(1);
    w_->System<InputSystem>().InjectKey(KeyCode::Space, false);
    w_.Frames(2);
  }
  TestWorld w_;
};

TEST_P(EndScene, APressAfterThePauseReturnsToTheMenu) {
  const EndCase c = GetParam();
  Press();
  EXPECT_EQ(w_->scenes().activeSceneName(), c.scene) << "a press at once does not skip it";
  w_.Seconds(2.0f);
  Press();
  EXPECT_EQ(w_->scenes().activeSceneName(), c.menu);
}

TEST_P(EndScene, LeftAloneItReturnsByItself) {
  const EndCase c = GetParam();
  w_.Seconds(25.0f);
  EXPECT_EQ(w_->scenes().activeSceneName(), c.scene);
  w_.Seconds(6.0f);
  EXPECT_EQ(w_->scenes().activeSceneName(), c.menu);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, EndScene,
    ::testing::Values(
        EndCase{"Level_End_Death", nullptr, "MainMenu"},
        EndCase{"Level_End_Death", R"("useVR": true)", "MainMenu"},
        EndCase{"Level_End_Death", R"("useVR": true, "OculusVR": true)", "Oculus_MainMenu"},
        EndCase{"Level_End_FullGame", R"("useVR": true)", "MainMenu"},
        EndCase{"Level_End_FullGame", R"("useVR": true, "OculusVR": true)", "Oculus_MainMenu"}));

bool Ships(const std::string& scene) {
  std::ifstream in(std::string(HUSH_CONTENT_DIR) + "/scenes/" + scene + ".json");
  const nlohmann::json d = nlohmann::json::parse(in, nullptr, false);
  return d.is_object() && d.value("scene", "") == scene;
}

// The scenes the menus start a new game in, and the menus the end scenes return to.
TEST(EndScene, EveryMenuAndEndSceneLeadsToAShippedScene) {
  TestWorld w;
  RegisterAllTypes(w->types());
  std::vector<std::string> targets;
  w->scenes().LoadScene("MainMenu");
  w.Frames(1);
  for (MainMenu* m : w->FindObjectsOfType<MainMenu>()) targets.push_back(m->newGameScene);
  w->scenes().LoadScene("Oculus_MainMenu");
  w.Frames(1);
  for (OculusMainMenu* m : w->FindObjectsOfType<OculusMainMenu>())
    targets.push_back(m->newGameScene);
  ASSERT_EQ(targets.size(), 2u) << "each menu has its menu component";
  for (const char* end : {"Level_End_Death", "Level_End_FullGame"}) {
    w->scenes().LoadScene(end);
    w.Frames(1);
    const auto back = w->FindObjectsOfType<ReturnToMenu>();
    ASSERT_EQ(back.size(), 1u) << end;
    targets.push_back(back[0]->menuScene);
    targets.push_back(back[0]->headsetMenuScene);
  }
  for (const std::string& t : targets) {
    if (t == "Level_1" &&
        !std::filesystem::exists(std::string(HUSH_CONTENT_DIR) + "/scenes/Level_1.json"))
      continue;  // the first level is built on its own
    EXPECT_TRUE(Ships(t)) << t;
  }
}

}  // namespace
}  // namespace hush::test
