// Scenes replaced while something still depends on the old one: a new scene whose Awake asks
// for another, a load overtaken by a later one, a routine waiting on a load it does not own.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "platform/reflect/TypeBuilder.h"

namespace hush::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

// Notes its object's Awake and destruction in the journal.
class Witness : public Behaviour {
  HUSH_COMPONENT(Witness, Behaviour)
 public:
  static void Reflect(TypeBuilder<Witness>&) {}
  void Awake() override { Journal().push_back("awake " + gameObject().name()); }
  void OnDestroy() override { Journal().push_back("gone " + gameObject().name()); }
};

// Asks for the scene `next` from its Awake, as a level that forwards to another would.
class Forward : public Behaviour {
  HUSH_COMPONENT(Forward, Behaviour)
 public:
  std::string next;
  static void Reflect(TypeBuilder<Forward>& t) { t.Field("next", &Forward::next); }
  void Awake() override { engine().scenes().LoadScene(next); }
};

// Waits on a load it was handed and notes how it ended.
class LoadWatcher : public Behaviour {
  HUSH_COMPONENT(LoadWatcher, Behaviour)
 public:
  static void Reflect(TypeBuilder<LoadWatcher>&) {}
  Routine Watch(std::shared_ptr<SceneOperation> op) {
    co_await WaitForLoad(op);
    ended = true;
    failed = op->failed();
    error = op->error();
  }
  bool ended = false, failed = false;
  std::string error;
};

class SceneSwitchTest : public ::testing::Test {
 protected:
  static fs::path dir() {
    return fs::path(::testing::TempDir()) / ("hush-switch-content-" + std::to_string(::getpid()));
  }
  static EngineConfig Config() {
    EngineConfig c = TestWorld::DefaultConfig();
    c.contentDir = dir().string();
    return c;
  }
  static void SetUpTestSuite() {
    fs::create_directories(dir() / "scenes");
    fs::copy_file(HUSH_CONTENT_DIR "/project.json", dir() / "project.json",
                  fs::copy_options::overwrite_existing);
    auto write = [](const std::string& name, const std::string& text) {
      std::ofstream(dir() / "scenes" / (name + ".json")) << text;
    };
    // The forwarder sits between two witnesses, so one of them is still waiting for its
    // Awake when the forwarder asks for the next scene.
    write("Hall", R"({"scene": "Hall", "objects": [
      {"name": "First", "components": [{"type": "Witness"}]},
      {"name": "Door", "components": [{"type": "Forward", "next": "Yard"}]},
      {"name": "Last", "components": [{"type": "Witness"}]}]})");
    write(
        "Yard",
        R"({"scene": "Yard", "objects": [{"name": "Gate", "components": [{"type": "Witness"}]}]})");
    std::string big = R"({"scene": "Big", "objects": [)";
    for (int i = 0; i < 300; ++i)
      big += (i ? "," : "") + std::string(R"({"name": "B)") + std::to_string(i) + "\"}";
    write("Big", big + "]}");
  }
  void SetUp() override {
    Journal().clear();
    world->types().Register<Witness>();
    world->types().Register<Forward>();
    world->types().Register<LoadWatcher>();
  }
  TestWorld world{Config()};
};

TEST_F(SceneSwitchTest, ASceneAskingForAnotherFromItsAwakeIsFullyAwakeFirst) {
  for (bool async : {false, true}) {
    SCOPED_TRACE(async ? "loaded asynchronously" : "loaded at once");
    ASSERT_TRUE(world.Load(R"({"scene": "Start", "objects": []})"));
    Journal().clear();
    if (async) {
      auto op = world->scenes().LoadSceneAsync("Hall");
      for (int i = 0; i < 10 && !op->isDone(); ++i) world.Frames(1);
      EXPECT_FALSE(op->failed()) << op->error();
    } else {
      world->scenes().LoadSceneNow("Hall");
    }
    world.Frames(2);
    EXPECT_EQ(world->scenes().activeSceneName(), "Yard");
    const std::vector<std::string> want = {"awake First", "awake Last", "gone First", "gone Last",
                                           "awake Gate"};
    EXPECT_EQ(Journal(), want);
  }
}

TEST_F(SceneSwitchTest, ALaterLoadWinsOverAnEarlierOneStillBuilding) {
  ASSERT_TRUE(world.Load(R"({"scene": "Start", "objects": [{"name": "Watcher", "components": [
    {"type": "LoadWatcher"}]}]})"));
  auto* watcher = world.Find("/Watcher")->GetComponent<LoadWatcher>();
  world->DontDestroyOnLoad(world.Find("/Watcher"));
  auto op = world->scenes().LoadSceneAsync("Big");
  watcher->StartRoutine(watcher->Watch(op));
  op.reset();  // the watcher's wait is all that holds it now
  world.Frames(1);
  ASSERT_FALSE(watcher->ended) << "still building";
  world->scenes().LoadSceneNow("Yard");
  world.Frames(30);
  EXPECT_EQ(world->scenes().activeSceneName(), "Yard") << "the earlier load never shows";
  EXPECT_EQ(world.Find("/B0"), nullptr);
  EXPECT_TRUE(watcher->ended);
  EXPECT_TRUE(watcher->failed);
  EXPECT_NE(watcher->error.find("replaced by a later load of Yard"), std::string::npos)
      << watcher->error;
}

TEST_F(SceneSwitchTest, AWaitOnALoadOutlivesEveryOtherHoldOfIt) {
  ASSERT_TRUE(world.Load(R"({"scene": "Start", "objects": [{"name": "Watcher", "components": [
    {"type": "LoadWatcher"}]}]})"));
  GameObject* w = world.Find("/Watcher");
  world->DontDestroyOnLoad(w);
  auto* watcher = w->GetComponent<LoadWatcher>();
  watcher->StartRoutine(watcher->Watch(world->scenes().LoadSceneAsync("Yard")));
  world.Frames(5);
  EXPECT_EQ(world->scenes().activeSceneName(), "Yard");
  EXPECT_TRUE(watcher->ended);
  EXPECT_FALSE(watcher->failed);
}

}  // namespace
}  // namespace hush::test
