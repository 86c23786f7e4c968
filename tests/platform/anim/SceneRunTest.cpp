// A scene as a level author writes it: a looping sound and an animator whose clip moves a
// child, stepped in-process and through the real headless runner, whose dump must show the
// child's pose and the source playing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "TestWorld.h"
#include "platform/anim/Animator.h"
#include "platform/anim/RegisterAnim.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/RegisterAudio.h"
#include "platform/scene/SceneDump.h"

namespace hush {
namespace {

namespace fs = std::filesystem;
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

const json* FindObject(const json& dump, const std::string& path) {
  for (const json& o : dump["objects"]) {
    if (o["path"] == path) return &o;
  }
  return nullptr;
}

void CheckDump(const json& dump) {
  const json* arm = FindObject(dump, "/Rig/Arm");
  const json* rig = FindObject(dump, "/Rig");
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
  const char* build = std::getenv("HUSH_BUILD_DIR");
  const fs::path exe = fs::path(build ? build : ".") / "hush";
  ASSERT_TRUE(fs::exists(exe)) << "the headless runner is not built (" << exe << ")";
  const fs::path dir =
      fs::path(::testing::TempDir()) / ("hush-scenerun-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "rig.json") << kScene;
  const std::string cmd = exe.string() + " --headless --scene-file " + (dir / "rig.json").string() +
                          " --seconds 1.5 --data-dir " + (dir / "data").string() + " --dump " +
                          (dir / "dump.json").string() + " > " + (dir / "out.txt").string() +
                          " 2>&1";
  const int status = std::system(cmd.c_str());
  std::ifstream out(dir / "out.txt");
  std::stringstream log;
  log << out.rdbuf();
  ASSERT_EQ(status, 0) << log.str();
  std::ifstream in(dir / "dump.json");
  json dump = json::parse(in, nullptr, false);
  ASSERT_FALSE(dump.is_discarded()) << log.str();
  if (dump.is_array()) dump = dump.back();
  CheckDump(dump);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace hush
