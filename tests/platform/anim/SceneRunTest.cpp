// A scene as a level author writes it: a looping sound and an animator whose clip moves a
// child, stepped in-process and through the real headless runner, whose dump must show the
// child's pose and the source playing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RunnerDump.h"
#include "TestWorld.h"
#include "platform/anim/Animator.h"
#include "platform/anim/RegisterAnim.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RegisterAudio.h"
#include "platform/scene/SceneDump.h"

namespace hush {
namespace {

using json = nlohmann::json;

// The arm swings out to x = 1 over 1 s and back over the next, looping; the hum loops.
constexpr const char* kScene = R"({"scene": "RigTest", "objects": [
  {"name": "Rig", "position": [0, 0, 5], "components": [
     {"type": "AudioSource", "clip": "preset:ambience", "loop": true},
     {"type": "AudioSource", "clip": "preset:click"},
     {"type": "Animator", "controller": {"default": "swing", "states": {"swing": {"clip": {"length": 2, "loop": true,
        "tracks": [{"path": "Arm", "position": [[0, [0, 1, 0]], [1, [1, 1, 0]], [2, [0, 1, 0]]]}]}}}}}],
   "children": [{"name": "Arm"}]}
]})";

void CheckDump(const json& dump) {
  const json* arm = test::DumpObject(dump, "/Rig/Arm");
  const json* rig = test::DumpObject(dump, "/Rig");
  ASSERT_TRUE(arm && rig) << dump.dump(2).substr(0, 2000);
  EXPECT_NEAR((*arm)["position"][0].get<float>(), 0.5f, 0.03f);
  EXPECT_NEAR((*arm)["position"][1].get<float>(), 1.0f, 1e-4f);
  EXPECT_NEAR((*arm)["position"][2].get<float>(), 5.0f, 1e-4f);
  std::vector<bool> playing;
  for (const json& c : (*rig)["components"]) {
    if (c["type"] == "AudioSource") playing.push_back(c["fields"]["isPlaying"].get<bool>());
    if (c["type"] == "Animator") EXPECT_EQ(c["fields"]["state"], "swing");
  }
  EXPECT_EQ(playing, (std::vector<bool>{true, false})) << "the loop plays on, the click has ended";
}

TEST(SceneRun, LoopingSoundAndAnimatedChildInProcess) {
  test::TestWorld world;
  RegisterAudioTypes(world->types());
  RegisterAnimTypes(world->types());
  ASSERT_TRUE(world.Load(kScene));
  world.Seconds(1.5f);
  CheckDump(DumpWorld(world.engine()));
}

TEST(SceneRun, LoopingSoundAndAnimatedChildThroughTheRunner) {
  const std::string dir = test::MakeTempDir("scenerun");
  const std::string scene = dir + "/rig.json";
  std::ofstream(scene) << kScene;
  const test::RunnerResult r = test::RunScene(scene, "", 1.5, {});
  std::filesystem::remove_all(dir);
  ASSERT_EQ(r.status, 0) << r.out;
  ASSERT_FALSE(r.dumps.empty()) << r.out;
  CheckDump(r.dumps.back());
}

}  // namespace
}  // namespace hush
