// The simple clip player: clips under names, play by name or the default, the end of a clip
// that does not loop (posed at its last key), stop, and playing automatically.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "TestWorld.h"
#include "platform/anim/Animation.h"
#include "platform/anim/RegisterAnim.h"

namespace hush {
namespace {

// Drives the Animation component through a stepped test world and reads the results from object
// transforms. Clips reach the component in two ways: parsed by the helper below and added under a
// name, or written inside a scene document that the world loads. Play chooses the clip, world time
// moves it on, and the pose and the playing flags are checked between steps.
AnimClipRef Clip(const char* text, const char* name) {
  std::string error;
  auto c = AnimationClip::Parse(nlohmann::json::parse(text), name, error);
  EXPECT_TRUE(c) << error;
  return c;
}

// A handle turned down and back over 0.4 s, and a looping wobble.
constexpr const char* kTurn = R"({"length": 0.4, "space": "relative", "tracks": [{"path": "",
    "rotation": [[0, [0, 0, 0]], [0.2, [0, 0, -40]], [0.4, [0, 0, 0]]]}]})";
constexpr const char* kWobble = R"({"length": 0.5, "loop": true, "tracks": [{"path": "",
    "position": [[0, [0, 0, 0]], [0.25, [0, 0.1, 0]], [0.5, [0, 0, 0]]]}]})";

// Members are built before the constructor body runs, so the world exists by the time the
// animation types are registered with it. Scene loading finds "Animation" by type name, so
// registration has to come before Load.
class AnimationWorld : public ::testing::Test {
 protected:
  AnimationWorld() { RegisterAnimTypes(world->types()); }
  test::TestWorld world;
};

TEST_F(AnimationWorld, PlaysClipsByNameUntilTheyEnd) {
  GameObject* handle = world->CreateObject("Handle");
  // A rest pose that is not zero shows whether the relative clip adds to it or replaces it.
  handle->transform().SetLocalEulerAngles(Vec3(0, 0, 10));
  auto* anim = handle->AddComponent<Animation>();
  anim->AddClip(Clip(kTurn, "turn"), "open");
  anim->AddClip(Clip(kWobble, "wobble"), "idle");
  EXPECT_EQ(anim->GetClipCount(), 2);
  EXPECT_FALSE(anim->isPlaying());

  EXPECT_TRUE(anim->Play("open"));
  EXPECT_TRUE(anim->IsPlaying("open"));
  EXPECT_FALSE(anim->IsPlaying("idle"));
  world.Seconds(0.2f);
  // The key at 0.2 holds -40, and 10 - 40 = -30 reads back as 330 degrees.
  EXPECT_NEAR(handle->transform().localEulerAngles().z, 330.0f, 0.05f)
      << "10 - 40, relative to the rest pose";
  // 0.42 s in total, just past the 0.4 s end. The last key is 0, so the handle is back at its rest
  // angle of 10.
  world.Seconds(0.22f);
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_NEAR(handle->transform().localEulerAngles().z, 10.0f, 0.05f)
      << "a finished clip leaves its last pose";

  EXPECT_TRUE(anim->Play("idle"));
  // Six passes of the 0.5 s clip.
  world.Seconds(3.0f);
  EXPECT_TRUE(anim->IsPlaying("idle")) << "looping clips play on";
  anim->Play("open");
  EXPECT_FALSE(anim->IsPlaying("idle")) << "one clip at a time";
  anim->Stop();
  EXPECT_FALSE(anim->isPlaying());

  LogCapture log;
  EXPECT_FALSE(anim->Play("nope"));
  EXPECT_TRUE(log.Has("Animation on \"Handle\": no clip named \"nope\""));
  // AddClip alone does not make a clip the default, so Play without a name has nothing to start
  // and returns false.
  EXPECT_FALSE(anim->Play()) << "no default clip";
}

TEST_F(AnimationWorld, TheDefaultClipPlaysAutomaticallyFromASceneFile) {
  ASSERT_TRUE(world.Load(R"({"scene": "S", "objects": [
      {"name": "Drawer", "components": [{"type": "Animation", "clip": {"name": "slide", "length": 0.5,
          "tracks": [{"path": "Front", "position": [[0, [0, 0, 0]], [0.5, [0, 0, 0.3]]]}]}}],
       "children": [{"name": "Front"}]},
      {"name": "Door", "components": [{"type": "Animation", "playAutomatically": false,
          "clip": {"name": "knock", "length": 0.2, "tracks": [{"position": [[0, [1, 0, 0]]]}]}}]}]})"));
  auto* drawer = world.Find("/Drawer")->GetComponent<Animation>();
  auto* door = world.Find("/Door")->GetComponent<Animation>();
  // Checked before any time passes: loading the scene is enough to start the drawer.
  EXPECT_TRUE(drawer->IsPlaying("slide"));
  EXPECT_FALSE(door->isPlaying());
  world.Seconds(0.6f);
  EXPECT_FALSE(drawer->isPlaying());
  EXPECT_NEAR(world.Find("/Drawer/Front")->transform().localPosition().z, 0.3f, 1e-5f);
  // playAutomatically only holds back the start. The scene's clip is still the default, and Play
  // without a name finds it under the name written in its own data.
  EXPECT_TRUE(door->Play());
  EXPECT_TRUE(door->IsPlaying("knock"));
}

}  // namespace
}  // namespace hush
