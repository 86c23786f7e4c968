// Camera and screen effects: post-processing profiles per graphics level, blur and vignette,
// the CRT effect and freezing, eyelids, footsteps and the torch.

#include <gtest/gtest.h>

#include "GameWorld.h"
#include "core/Settings.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/CRTEffect.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/PostProcessProfile.h"
#include "platform/ui/UiImage.h"
#include "player/Eyes.h"
#include "player/Flashlight.h"
#include "player/Footsteps.h"
#include "player/MainCamera.h"
#include "player/MobilePostProcessing.h"
#include "player/Player.h"
#include "player/RBCharacterController.h"

namespace hush::test {
namespace {

// A settings object with the live profile and five templates: template n switches on the
// first n of the six effects, so each level is told apart.
std::string PostSettings(int graphics) {
  std::string profiles;
  // The order matters: the level checks below rely on bloom coming first and vignette last.
  const char* names[] = {"bloom",        "blur",        "chromaticAberration",
                         "colorGrading", "toneMapping", "vignette"};
  // Counting from 0, template n has n + 1 effects on: P0 has only bloom, P2 has bloom, blur and
  // chromatic aberration, and P4 has all but vignette.
  for (int n = 0; n < 5; ++n) {
    std::string fields;
    for (int i = 0; i < 6; ++i)
      fields += std::string(", \"") + names[i] + "\": " + (i < n + 1 ? "true" : "false");
    // The names P0 to P4 have to match the references in the object below. Each entry starts with
    // a comma, and the first comma is cut off when the list is put in.
    profiles += R"(, {"name": "P)" + std::to_string(n) +
                R"(", "components": [{"type": "PostProcessProfile")" + fields + "}]}";
  }
  // The live profile and the component that fills it share the root object, while the templates
  // are its children.
  return R"({"name": "Settings", "tag": "Settings", "components": [
      {"type": "Settings", "graphics": )" +
         std::to_string(graphics) + R"(},
      {"type": "PostProcessProfile", "blurRadius": 0},
      {"type": "MobilePostProcessing",
       "_UseProfile": {"ref": "/Settings", "component": "PostProcessProfile"},
       "_ProfileLowest": {"ref": "/Settings/P0", "component": "PostProcessProfile"},
       "_ProfileLow": {"ref": "/Settings/P1", "component": "PostProcessProfile"},
       "_ProfileMedium": {"ref": "/Settings/P2", "component": "PostProcessProfile"},
       "_ProfileHigh": {"ref": "/Settings/P3", "component": "PostProcessProfile"},
       "_ProfileUltra": {"ref": "/Settings/P4", "component": "PostProcessProfile"}}],
      "children": [)" +
         profiles.substr(1) + "]}";
}

TEST(PostProcessing, ProfilePerGraphicsLevel) {
  for (int level = 0; level <= 4; ++level) {
    SCOPED_TRACE(level);
    // A new world for each level, so no profile carries over from the level before.
    GameWorld w;
    ASSERT_TRUE(w.Load(SceneJson("MainMenu", {PostSettings(level)})));
    w.Frames(1);
    auto* live = w.Find("/Settings")->GetComponent<PostProcessProfile>();
    EXPECT_TRUE(live->bloom);
    // The thresholds follow from the templates: level 2 uses P2, so blur and chromatic aberration
    // are on and colour grading is off.
    EXPECT_EQ(live->blur, level >= 1);
    EXPECT_EQ(live->chromaticAberration, level >= 2);
    EXPECT_EQ(live->colorGrading, level >= 3);
    // Vignette is the sixth effect and even P4 stops at five, so it is off at each level.
    EXPECT_EQ(live->vignette, false);
    EXPECT_EQ(w.Get<MobilePostProcessing>("/Settings")->activeProfile_, level);
  }
}

TEST(PostProcessing, BlurOnlyFromMediumUpAndVignette) {
  // One level below the blur threshold and one above it.
  for (int level : {1, 3}) {
    SCOPED_TRACE(level);
    GameWorld w;
    ASSERT_TRUE(w.Load(SceneJson("MainMenu", {PostSettings(level)})));
    w.Frames(1);
    auto* pp = w.Get<MobilePostProcessing>("/Settings");
    auto* live = w.Find("/Settings")->GetComponent<PostProcessProfile>();
    // Both templates used here have blur on, so it is cleared first. Otherwise the flag would not
    // show whether BlurOn did anything.
    live->blur = false;
    pp->BlurOn();
    // Long enough for the fade in to reach its full radius.
    w.Seconds(6.0f);
    if (level == 1) {
      // At the low level BlurOn does nothing: the radius stays at 0 and the flag stays cleared.
      EXPECT_EQ(live->blurRadius, 0.0f);
      EXPECT_FALSE(live->blur);
      continue;
    }
    EXPECT_TRUE(live->blur);
    EXPECT_FLOAT_EQ(live->blurRadius, 0.0035f);
    pp->BlurOff();
    w.Seconds(1.0f);
    // The effect has to stay on while the radius shrinks, or the blur would vanish at once instead
    // of fading.
    EXPECT_TRUE(live->blur) << "still fading";
    w.Seconds(8.0f);
    EXPECT_EQ(live->blurRadius, 0.0f);
    // The flag goes off only once the radius is back at 0.
    EXPECT_FALSE(live->blur);
    pp->SetVignette(0.3f);
    EXPECT_FLOAT_EQ(live->vignettePower, 0.3f);
    // A second value shows that the power is replaced and not added to: 0.3 and then 0.7 gives
    // 0.7, not 1.0.
    pp->SetVignette(0.7f);
    EXPECT_FLOAT_EQ(live->vignettePower, 0.7f);
  }
}

// A player without a settings object on a plain floor, with a separate eyelid image that starts
// transparent and takes half a second to close.
class PlayerEffects : public ::testing::Test {
 protected:
  void SetUp() override {
    // The floor box is 1 high and centred at -0.5, so its top is at height 0.
    ASSERT_TRUE(w.Load(SceneJson(
        "Level_2", {ManagementJson(0, false), PlayerJson(), R"({"name": "Floor",
        "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]})",
                    R"({"name": "Lids", "components": [{"type": "Image", "color": [0, 0, 0, 0]},
                        {"type": "Eyes", "time": 0.5}]})"})));
    w.Seconds(1.0f);
  }
  GameWorld w;
};

TEST_F(PlayerEffects, CrtDuringTheAttackAndAFrozenPicture) {
  auto* player = w.Get<Player>("/Player");
  auto* crt = w.Get<CRTEffect>("/Player/Body/Head/Eyes/Camera");
  auto* mc = w.Get<MainCamera>("/Player/Body/Head/Eyes/Camera");
  auto* cam = w.Get<Camera>("/Player/Body/Head/Eyes/Camera");
  EXPECT_FALSE(crt->enabled());
  player->StartCamFX();
  EXPECT_TRUE(crt->enabled());
  player->StopCamFX();
  EXPECT_FALSE(crt->enabled());
  // The flags are read before freezing, because unfreezing has to bring back these and not a fixed
  // default.
  const CameraClearFlags flags = cam->clearFlags;
  mc->FreezeCameraRendering();
  EXPECT_EQ(cam->clearFlags, CameraClearFlags::Nothing);
  // Freezing has two stages. Clearing stops at once, but the layers are still drawn for the
  // moment; the mask drops to 0 within the next frames, and the last picture then stays because
  // nothing clears it.
  EXPECT_NE(cam->cullingMask, 0);
  w.Frames(2);
  EXPECT_EQ(cam->cullingMask, 0);
  mc->EnableCameraRendering();
  EXPECT_EQ(cam->clearFlags, flags);
  // -1 has all bits set, so all layers are drawn again.
  EXPECT_EQ(cam->cullingMask, -1);
}

TEST_F(PlayerEffects, EyelidsCloseAndOpen) {
  auto* eyes = w.Get<Eyes>("/Lids");
  auto* img = w.Get<UiImage>("/Lids");
  eyes->CloseEyes();
  w.Seconds(0.25f);
  // Halfway through the 0.5 s the lids should be about half closed. The wide range leaves room for
  // frame timing.
  EXPECT_GT(img->color[3], 0.3f);
  EXPECT_LT(img->color[3], 0.7f);
  w.Seconds(0.3f);
  // 0.55 s have passed in all, so the fade is over and the alpha has to be exactly 1, with no
  // remainder.
  EXPECT_EQ(img->color[3], 1.0f);
  eyes->OpenEyes();
  w.Seconds(0.6f);
  EXPECT_EQ(img->color[3], 0.0f);
}

TEST_F(PlayerEffects, FootstepsFollowTheDistanceAndNeverRepeatAClip) {
  auto* steps = w.Get<Footsteps>("/Player");
  auto* motor = w.Get<RBCharacterController>("/Player");
  // The movement components are switched off so that none of them writes its own input over the
  // one set below.
  for (const RoleRef<MovementRole>& m : FindRoles<MovementRole>(w.Find("/Player")))
    m.component()->SetEnabled(false);
  // One call is enough: the motor keeps this input for the whole run.
  motor->Move(Vec3(0, 1, 0));
  std::vector<int> played;
  float progress = steps->stepCycleProgress;
  for (int i = 0; i < 50 * 10; ++i) {  // 10 s at 2.9 units/s: about 20 steps
    w.Frames(1);
    // The progress grows while walking and falls back when a step is taken, so a drop marks a
    // step. The clip index is read in the same frame, before another step can change it.
    if (steps->stepCycleProgress < progress) played.push_back(steps->LastStepIndex_);
    progress = steps->stepCycleProgress;
  }
  // About 20 steps are expected. The lower bound keeps the loop below from passing with little or
  // nothing to compare.
  ASSERT_GE(played.size(), 15u);
  // Only neighbouring steps are compared, so a clip may come back later.
  for (size_t i = 1; i < played.size(); ++i) EXPECT_NE(played[i], played[i - 1]) << i;
}

TEST_F(PlayerEffects, TorchSwitchesAndWithoutRandomFlickerKeepsItsIntensity) {
  auto* torch = w.Get<Flashlight>("/Player/Body/Head/Eyes/Camera/Torch");
  auto* light = w.Get<Light>("/Player/Body/Head/Eyes/Camera/Torch");
  ASSERT_TRUE(torch->active);
  // The intensity to return to is read before the switch sets the light to 0.
  const float authored = torch->origInt;
  torch->Switch();
  EXPECT_FALSE(torch->active);
  EXPECT_EQ(light->intensity, 0.0f);
  // Flicker is turned off while the torch is dark, so no episode can begin once it is lit.
  torch->RandomFlicker = false;
  torch->Switch();
  EXPECT_EQ(light->intensity, authored);
  // The light is sampled once a second for 125 s, and the first deviation ends the test.
  for (int i = 0; i < 125; ++i) {  // past the longest wait before an episode
    w.Seconds(1.0f);
    ASSERT_FALSE(torch->BlinkOn);
    ASSERT_EQ(light->intensity, authored);
  }
}

}  // namespace
}  // namespace hush::test
