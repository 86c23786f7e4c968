/*
 * Draws small scenes written as JSON text and judges the renderer by the pixels that come back. A
 * test loads a scene into the fixture's world_, takes a picture with Frame(), changes a component
 * or a renderer setting in place, takes another and compares the two. Comparisons use mean
 * brightness or one colour channel within a window given as fractions of the picture, or a count
 * of differences between two pictures. Components are looked up after the load that made them, and
 * canvas quads are added before the Frame() that should show them.
 */
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "RenderTestScene.h"
#include "platform/render/CRTEffect.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshCombiner.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PostProcessProfile.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/scene/DisplaySettings.h"

namespace hush::test {
namespace {

// A grey box in the middle of the view, a light in front of it and fog behind it.
std::string LitBoxScene(bool lightOn, const std::string& boxLayer = "0",
                        const std::string& camExtra = "") {
  // The arguments are pasted into the JSON as they stand, so boxLayer must be a bare number and
  // camExtra must bring its own leading comma. Ambient light is black, which leaves the lamp as
  // the box's one light. The wall's centre is 14 units from the lamp, past its range of 8, so the
  // background shows fog and not lamplight. lightOn switches the whole Lamp object, not its Light
  // component.
  return R"({ "scene": "LitBox", "objects": [ )" + CameraJson(camExtra) + R"(,
    { "name": "Env", "components": [ { "type": "RenderSettings", "fog": true, "fogMode": 3, "fogDensity": 0.15,
        "fogColor": [0.1, 0.1, 0.1, 1], "ambientLight": [0, 0, 0, 1] } ] },
    { "name": "Wall", "position": [0, 1, 12], "scale": [40, 40, 1],
      "components": [ { "type": "MeshRenderer", "mesh": "cube", "material": { "color": [0.5, 0.5, 0.5, 1] } } ] },
    { "name": "Lamp", "position": [0, 1, -2], "active": )" +
         std::string(lightOn ? "true" : "false") + R"(,
      "components": [ { "type": "Light", "intensity": 3, "range": 8 } ] },
    { "name": "Box", "layer": )" +
         boxLayer + R"(, "position": [0, 1, 0],
      "components": [ { "type": "MeshRenderer", "mesh": "cube", "material": { "color": [0.8, 0.8, 0.8, 1] } } ] }
  ]})";
}

TEST_F(RenderTest, LitObjectIsBrighterThanTheFogAndLightMatters) {
  ASSERT_TRUE(world_.Load(LitBoxScene(true)));
  const Image lit = Frame();
  // This window lies on the box in the middle of the view; the next one, in the top-left corner,
  // sees past the box to the fogged wall.
  const double box = MeanBrightness(lit, 0.45f, 0.4f, 0.55f, 0.6f);
  const double fog = MeanBrightness(lit, 0.0f, 0.0f, 0.1f, 0.1f);
  EXPECT_GT(box, fog + 40) << "box " << box << " fog " << fog;
  // The far wall sinks into the fog colour (0.1 -> about 25).
  EXPECT_NEAR(fog, 25, 8);

  ASSERT_TRUE(world_.Load(LitBoxScene(false)));
  const Image dark = Frame();
  // The dark picture is held against the lit box from the same window, so the check needs no fixed
  // brightness for an unlit box.
  EXPECT_LT(MeanBrightness(dark, 0.45f, 0.4f, 0.55f, 0.6f), box / 3)
      << "without its light the box is dark";
}

// The plain lit scene gives the reference, and the same scene with the flash added must match it
// within one brightness level of 255.
TEST_F(RenderTest, LightWithANegativeColourTakesNoLightAway) {
  // A flash drives a lamp's colour below zero: beside the box's own lamp it must add nothing,
  // neither darken the box nor tint it.
  const std::string negative = R"({ "name": "Flash", "position": [0, 1, -1.5],
      "components": [ { "type": "Light", "color": [-1, -0.5, -2, 1], "intensity": 4, "range": 8 } ] })";
  ASSERT_TRUE(world_.Load(LitBoxScene(true)));
  const double alone = MeanBrightness(Frame(), 0.45f, 0.4f, 0.55f, 0.6f);
  std::string scene = LitBoxScene(true);
  // The last ']' closes the "objects" array, so text inserted there becomes one more object after
  // the box. The comma before it keeps the JSON valid.
  scene.insert(scene.rfind(']'), ", " + negative);
  ASSERT_TRUE(world_.Load(scene));
  const double withFlash = MeanBrightness(Frame(), 0.45f, 0.4f, 0.55f, 0.6f);
  EXPECT_NEAR(withFlash, alone, 1.0) << "alone " << alone << " with the flash " << withFlash;
}

// -257 is ~(1 << 8) in two's complement: each bit set but bit 8. The box is on layer 8 in both
// scenes, so the mask is the one thing that differs between the two pictures.
TEST_F(RenderTest, CullingMaskHidesALayer) {
  // Layer 8 is left out of the mask: the box is not drawn, the wall behind it shows.
  ASSERT_TRUE(world_.Load(LitBoxScene(true, "8", R"(, "cullingMask": -257)")));
  const Image hidden = Frame();
  ASSERT_TRUE(world_.Load(LitBoxScene(true, "8")));
  const Image shown = Frame();
  const double hiddenBox = MeanBrightness(hidden, 0.45f, 0.4f, 0.55f, 0.6f);
  const double shownBox = MeanBrightness(shown, 0.45f, 0.4f, 0.55f, 0.6f);
  EXPECT_LT(hiddenBox + 40, shownBox);
  // The corner holds no box, so it must match in both pictures. This shows that the mask took away
  // the box alone and left the wall, the fog and the rest of the view.
  EXPECT_NEAR(MeanBrightness(hidden, 0, 0, 0.1f, 0.1f), MeanBrightness(shown, 0, 0, 0.1f, 0.1f),
              1.0);
}

TEST_F(RenderTest, CrtEffectChangesTheFrameOnlyWhileEnabled) {
  ASSERT_TRUE(world_.Load(LitBoxScene(true)));
  const Image plain = Frame();
  // The effect is added to the camera object of a scene that is already loaded, so it has to take
  // hold at the next frame without a reload.
  CRTEffect* crt = world_.Find("/Cam")->AddComponent<CRTEffect>();
  const Image distorted = Frame();
  // A tenth of the byte count (rgba holds four bytes a pixel) asks for a change across the
  // picture, not for a few stray pixels.
  EXPECT_GT(CountDifferences(plain, distorted), static_cast<int>(plain.rgba.size() / 10));
  // Bent edges: the corners go black.
  EXPECT_LT(MeanBrightness(distorted, 0, 0, 0.03f, 0.05f), 3.0);
  crt->SetEnabled(false);
  // Exactly zero differences: a disabled effect may leave nothing behind, and two frames of an
  // unchanged scene must come out the same.
  EXPECT_EQ(CountDifferences(plain, Frame()), 0);
}

TEST_F(RenderTest, PostProcessingProfileFlagsApply) {
  // The volume finds its settings through sharedProfile, a reference to the PostProcessProfile on
  // the same object. The profile sets no flags here, so the first picture can serve as the
  // unprocessed reference for the checks below.
  const std::string scene = R"({ "scene": "Post", "objects": [ )" + CameraJson() + R"(,
    { "name": "Env", "components": [ { "type": "RenderSettings", "ambientLight": [1, 1, 1, 1] },
        { "type": "PostProcessProfile" },
        { "type": "PostProcessVolume", "sharedProfile": { "ref": "/Env", "component": "PostProcessProfile" } } ] },
    { "name": "Wall", "position": [0, 1, 3], "scale": [40, 40, 1],
      "components": [ { "type": "MeshRenderer", "mesh": "cube", "material": { "color": [0.6, 0.6, 0.6, 1] } } ] },
    { "name": "Bar", "position": [0, 1, 2], "scale": [0.3, 4, 0.3],
      "components": [ { "type": "MeshRenderer", "mesh": "cube", "material": { "color": [0, 0, 0, 1] } } ] } ]})";
  ASSERT_TRUE(world_.Load(scene));
  auto* profile = world_.Find("/Env")->GetComponent<PostProcessProfile>();
  const Image plain = Frame();

  profile->vignette = true;
  // The profile's fields are written directly between frames, and the next Frame() must pick them
  // up with no further call.
  profile->vignettePower = 0.8f;
  const Image vignette = Frame();
  EXPECT_LT(MeanBrightness(vignette, 0, 0, 0.1f, 0.1f),
            MeanBrightness(plain, 0, 0, 0.1f, 0.1f) - 20);
  // Near the centre the picture keeps most of its brightness.
  EXPECT_GT(MeanBrightness(vignette, 0.40f, 0.45f, 0.43f, 0.55f),
            MeanBrightness(plain, 0.40f, 0.45f, 0.43f, 0.55f) * 0.85);

  // Blur smears the black bar into the wall next to it; switching blur off undoes it.
  profile->vignette = false;
  profile->blur = true;
  profile->blurRadius = 0.02f;
  const Image blurred = Frame();
  // The strip ends at 0.485, just left of the bar in the middle, so it shows bare wall in the
  // plain picture. Blur must pull some of the bar's black into it.
  const double edgePlain = MeanBrightness(plain, 0.47f, 0.45f, 0.485f, 0.55f);
  const double edgeBlurred = MeanBrightness(blurred, 0.47f, 0.45f, 0.485f, 0.55f);
  EXPECT_LT(edgeBlurred, edgePlain - 10);
  profile->blur = false;
  EXPECT_EQ(CountDifferences(plain, Frame()), 0);
}

// The house is lit dim on purpose: tone mapping may only tame the highlights, and the vignette
// darkens the edges of the room without blacking them out.
TEST_F(RenderTest, ToneMappingKeepsTheDimTonesAndTheVignetteKeepsTheCorners) {
  // The limits are ratios, not brightnesses. Processed over plain cancels the wall's own grey, so
  // walls from 0.04 to 1.0 can share one way of checking.
  struct Case {
    const char* name;
    float grey;
    bool toneMapping;
    // Zero stands for no vignette: the loop below turns the flag on for values above zero.
    float vignettePower;
    // The processed picture over the plain one: in the middle, and in the top-left corner.
    double centreMin, centreMax, cornerMin, cornerMax;
  };
  // Worked through: grey 0.04 is about 10 of 255, and 7 percent of that is 0.7, so a dim wall may
  // not move by a full level. White must land between about 191 and 242. For grey 0.5, about 128,
  // the usual vignette may bring the corner down to somewhere between 57 and 102.
  const Case cases[] = {
      {"a dim wall keeps its grey", 0.04f, true, 0, 0.93, 1.07, 0.93, 1.07},
      {"a white wall rolls off below white", 1.0f, true, 0, 0.75, 0.95, 0.75, 0.95},
      {"the usual vignette keeps the corners", 0.5f, false, 0.7f, 0.95, 1.01, 0.45, 0.8},
      {"the viewing vignette is lighter", 0.5f, false, 0.3f, 0.97, 1.01, 0.75, 0.95},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string grey = std::to_string(c.grey);
    // The wall is unlit, so its grey does not depend on lights or on the angle of view, and the
    // middle and the corner start out alike.
    const std::string scene = R"({ "scene": "Tone", "objects": [ )" + CameraJson() + R"(,
      { "name": "Env", "components": [ { "type": "RenderSettings", "ambientLight": [1, 1, 1, 1] },
          { "type": "PostProcessProfile" },
          { "type": "PostProcessVolume", "sharedProfile": { "ref": "/Env", "component": "PostProcessProfile" } } ] },
      { "name": "Wall", "position": [0, 1, 3], "scale": [40, 40, 1],
        "components": [ { "type": "MeshRenderer", "mesh": "cube", "material": { "unlit": true, "color": [)" +
                              grey + "," + grey + "," + grey + R"(, 1] } } ] } ]})";
    // Loading again for each case starts from a profile with its JSON settings, so flags set by
    // the case before do not carry over. The profile has to be looked up again after it.
    ASSERT_TRUE(world_.Load(scene));
    auto* profile = world_.Find("/Env")->GetComponent<PostProcessProfile>();
    const Image plain = Frame();
    profile->toneMapping = c.toneMapping;
    profile->vignette = c.vignettePower > 0;
    profile->vignettePower = c.vignettePower;
    const Image done = Frame();
    const double centre = MeanBrightness(done, 0.45f, 0.45f, 0.55f, 0.55f) /
                          MeanBrightness(plain, 0.45f, 0.45f, 0.55f, 0.55f);
    const double corner =
        MeanBrightness(done, 0, 0, 0.1f, 0.1f) / MeanBrightness(plain, 0, 0, 0.1f, 0.1f);
    EXPECT_GE(centre, c.centreMin);
    EXPECT_LE(centre, c.centreMax);
    EXPECT_GE(corner, c.cornerMin);
    EXPECT_LE(corner, c.cornerMax);
  }
}

TEST_F(RenderTest, BlendedMaterialMixesWithWhatIsBehind) {
  const std::string scene = R"({ "scene": "Fade", "objects": [ )" + CameraJson() + R"(,
    { "name": "Env", "components": [ { "type": "RenderSettings", "ambientLight": [1, 1, 1, 1] } ] },
    { "name": "Wall", "position": [0, 1, 3], "scale": [40, 40, 1],
      "components": [ { "type": "MeshRenderer", "mesh": "cube", "material": { "color": [0, 0, 1, 1] } } ] },
    { "name": "Pane", "position": [0, 1, 0], "scale": [2, 2, 0.1],
      "components": [ { "type": "MeshRenderer", "mesh": "cube", "material": { "color": [1, 0, 0, 0.5] } } ] } ]})";
  ASSERT_TRUE(world_.Load(scene));
  const Image half = Frame();
  // Pane and wall are pure red and pure blue under white ambient light. At alpha 0.5 each gives
  // half of 255, about 128, to its own channel.
  EXPECT_NEAR(MeanChannel(half, 0, 0.45f, 0.4f, 0.55f, 0.6f), 128, 6);
  EXPECT_NEAR(MeanChannel(half, 2, 0.45f, 0.4f, 0.55f, 0.6f), 128, 6);
  auto* pane = world_.Find("/Pane")->GetComponent<MeshRenderer>();
  // The colour is changed at run time on the renderer, without a reload. At alpha 0 the pane must
  // vanish wholly: red near 0 and the wall's blue near 255.
  EXPECT_TRUE(pane->SetColor("_Color", Color(1, 0, 0, 0)));
  const Image gone = Frame();
  EXPECT_LT(MeanChannel(gone, 0, 0.45f, 0.4f, 0.55f, 0.6f), 2);
  EXPECT_GT(MeanChannel(gone, 2, 0.45f, 0.4f, 0.55f, 0.6f), 250);
}

TEST_F(RenderTest, TorchCastsShadowsOnlyAtHighQuality) {
  // A torch left of the camera lights the wall; a post in its beam shadows the middle of the
  // wall at quality 3, not at quality 1.
  const std::string scene = R"({ "scene": "Torch", "objects": [ )" + CameraJson() + R"(,
    { "name": "Torch", "position": [-2, 1, -5], "components": [ { "type": "Light", "lightType": "spot",
        "intensity": 3, "range": 20, "spotAngle": 70, "shadows": true } ] },
    { "name": "Wall", "position": [0, 1, 4.5], "scale": [40, 40, 1],
      "components": [ { "type": "MeshRenderer", "mesh": "cube", "material": { "color": [1, 1, 1, 1] } } ] },
    { "name": "Post", "position": [-1.2, 1, -2], "scale": [0.3, 0.3, 0.3],
      "components": [ { "type": "MeshRenderer", "mesh": "cube", "material": { "color": [1, 1, 1, 1] } } ] } ]})";
  ASSERT_TRUE(world_.Load(scene));
  // The level is switched on the loaded world between two frames, so the shadow has to come and go
  // without a new scene.
  world_->System<DisplaySettings>().SetQualityLevel(1);
  const Image low = Frame();
  world_->System<DisplaySettings>().SetQualityLevel(3);
  const Image high = Frame();
  // Where the shadow falls: from the torch at x -2, z -5 to the post at x -1.2, z -2 the beam
  // moves 0.8 sideways over 3 forward. The wall's near face at z 4 is 9 from the torch, so the
  // shadow's centre lands at -2 + 2.4 = 0.4, just right of the middle. Moving the torch, post or
  // wall means moving this window too.
  const double lowShadow = MeanBrightness(low, 0.5f, 0.45f, 0.54f, 0.55f);
  const double highShadow = MeanBrightness(high, 0.5f, 0.45f, 0.54f, 0.55f);
  EXPECT_LT(highShadow, lowShadow * 0.5) << "shadow " << highShadow << " vs lit " << lowShadow;
  // Away from the post's shadow the wall is lit the same at both levels.
  EXPECT_NEAR(MeanBrightness(low, 0.62f, 0.3f, 0.68f, 0.4f),
              MeanBrightness(high, 0.62f, 0.3f, 0.68f, 0.4f), 12);
  // Nothing checks these two files; they leave the pictures to be looked at by eye.
  WritePng(::testing::TempDir() + "/torch_low.png", low);
  WritePng(::testing::TempDir() + "/torch_high.png", high);
}

TEST_F(RenderTest, StereoDrawsTwoViewsSideBySide) {
  ASSERT_TRUE(world_.Load(LitBoxScene(true)));
  // Two views side by side put the box near 0.25 and 0.75 of the width. The windows below sit
  // around those points, and both are compared with a patch high up on the seam between the
  // halves, where no box is.
  render().SetStereo(true, 0.5f);
  const Image img = Frame();
  // Each half shows the box near its own centre.
  EXPECT_GT(MeanBrightness(img, 0.2f, 0.4f, 0.3f, 0.6f),
            MeanBrightness(img, 0.45f, 0.1f, 0.55f, 0.2f) + 30);
  EXPECT_GT(MeanBrightness(img, 0.7f, 0.4f, 0.8f, 0.6f),
            MeanBrightness(img, 0.45f, 0.1f, 0.55f, 0.2f) + 30);
  EXPECT_EQ(render().frame().views.size(), 2u);
}

TEST_F(RenderTest, ScreenshotWritesTheFrameAsPng) {
  ASSERT_TRUE(world_.Load(LitBoxScene(true)));
  const Image img = Frame();
  const std::string path = ::testing::TempDir() + "/render_shot.png";
  ASSERT_TRUE(render().Screenshot(path));
  int w = 0, h = 0, n = 0;
  // The last argument makes stb_image return four channels whatever the file holds, so the buffer
  // has the same layout as img.rgba. n receives the file's own channel count and is not checked.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
  // PNG loses nothing, so the bytes read back must equal the frame exactly.
  EXPECT_EQ(std::memcmp(data, img.rgba.data(), img.rgba.size()), 0);
  stbi_image_free(data);
  // A path that cannot be written must come back as false, not end the run.
  EXPECT_FALSE(render().Screenshot("/nonexistent-dir/x.png"));
}

TEST_F(RenderTest, CombinedLevelLooksTheSameWithFewerDrawCalls) {
  // A 12 x 12 grid of boxes in three materials under one combiner.
  std::string objects;
  for (int i = 0; i < 144; ++i) {
    const char* colors[3] = {"[0.8, 0.3, 0.3, 1]", "[0.3, 0.8, 0.3, 1]", "[0.3, 0.3, 0.8, 1]"};
    if (!objects.empty()) objects += ",";
    // i runs along x first and then along z: box 13 stands at x = 1 - 5.5 = -4.5 and z = 1 + 1 =
    // 2. As 12 is a multiple of 3, i % 3 gives each column along z a single colour.
    objects += R"({ "name": "B)" + std::to_string(i) + R"(", "position": [)" +
               std::to_string(i % 12 - 5.5) + ", 0, " + std::to_string(i / 12 + 1) +
               R"(], "scale": [0.6, 0.6, 0.6],
      "components": [ { "type": "MeshRenderer", "mesh": "cube", "material": { "color": )" +
               colors[i % 3] + "} } ] }";
  }
  // The grid is 11 units from first to last box centre both ways, far below the cellSize of 100.
  // The three batches expected below are therefore one for each colour.
  const std::string scene = R"({ "scene": "Grid", "objects": [ )" + CameraJson() + R"(,
    { "name": "Env", "components": [ { "type": "RenderSettings", "ambientLight": [0.4, 0.4, 0.4, 1] } ] },
    { "name": "Sun", "euler": [50, 30, 0], "components": [ { "type": "Light", "lightType": "directional" } ] },
    { "name": "Level", "tag": "MCS", "components": [ { "type": "MeshCombiner", "cellSize": 100 } ],
      "children": [ )" + objects +
                            "] } ]}";
  ASSERT_TRUE(world_.Load(scene));
  const Image before = Frame();
  // Taken before combining, so that it counts the boxes drawn on their own.
  const int callsBefore = render().CountDrawCalls();
  auto* combiner = world_.Find("/Level")->GetComponent<MeshCombiner>();
  EXPECT_FALSE(combiner->isCombined());
  ASSERT_TRUE(combiner->CombineAll());
  EXPECT_TRUE(combiner->isCombined());
  EXPECT_FALSE(combiner->failed());
  EXPECT_EQ(combiner->batchCount(), 3);
  EXPECT_EQ(combiner->mergedCount(), 144);
  const Image after = Frame();
  // Asking for more than 100 leaves some room below the 144 boxes, while still proving that they
  // were drawn apart before.
  EXPECT_GT(callsBefore, 100);
  EXPECT_EQ(render().CountDrawCalls(), 3);
  // Same picture up to rounding at triangle edges.
  EXPECT_LT(CountDifferences(before, after, 8), static_cast<int>(before.rgba.size() / 200));
  // The merged renderers stay enabled for scripts, and the dump tells the count.
  EXPECT_TRUE(world_.Find("/Level/B0")->GetComponent<MeshRenderer>()->enabled());
  nlohmann::json summary;
  // The summary must agree with the renderer's own count for the combined level.
  world_->Summarize(summary);
  EXPECT_EQ(summary["render"]["drawCalls"], 3);
}

// A 12 x 12 grid of boxes in three materials under one combiner, lit by a sun, seen from
// the default camera.
std::string GridScene(const std::string& extraObjects = "") {
  // extraObjects is pasted right after the Level object, so a caller's text must begin with a
  // comma. Left empty, the array simply ends there.
  std::string objects;
  for (int i = 0; i < 144; ++i) {
    const char* colors[3] = {"[0.8, 0.3, 0.3, 1]", "[0.3, 0.8, 0.3, 1]", "[0.3, 0.3, 0.8, 1]"};
    if (!objects.empty()) objects += ",";
    objects += R"({ "name": "B)" + std::to_string(i) + R"(", "position": [)" +
               std::to_string(i % 12 - 5.5) + ", 0, " + std::to_string(i / 12 + 1) +
               R"(], "scale": [0.6, 0.6, 0.6],
      "components": [ { "type": "MeshRenderer", "mesh": "cube", "material": { "color": )" +
               colors[i % 3] + "} } ] }";
  }
  return R"({ "scene": "Grid", "objects": [ )" + CameraJson() + R"(,
    { "name": "Env", "components": [ { "type": "RenderSettings", "ambientLight": [0.4, 0.4, 0.4, 1] } ] },
    { "name": "Sun", "euler": [50, 30, 0], "components": [ { "type": "Light", "lightType": "directional" } ] },
    { "name": "Level", "tag": "MCS", "components": [ { "type": "MeshCombiner", "cellSize": 100 } ],
      "children": [ )" +
         objects + "] } " + extraObjects + "]}";
}

TEST_F(RenderTest, DepthPrepassLeavesThePictureAsItIs) {
  // Pre-pass depths must match the colour pass exactly, or surfaces vanish (holes) or hidden
  // ones show through. Separate and combined boxes overlap each other; a pane blends on top;
  // the torch case adds its shadow variant.
  const std::string pane = R"(, { "name": "Pane", "position": [0, 0.5, 0], "scale": [3, 1, 0.1],
      "components": [ { "type": "MeshRenderer", "mesh": "cube", "material": { "color": [1, 1, 0, 0.4] } } ] },
    { "name": "Torch", "position": [-1, 2, -4], "euler": [20, 10, 0], "components": [ { "type": "Light",
        "lightType": "spot", "intensity": 2, "range": 20, "spotAngle": 60, "shadows": true } ] })";
  ASSERT_TRUE(world_.Load(GridScene(pane)));
  // Runs four combinations: quality 1 and 3, each with separate boxes and then with combined ones.
  for (int quality : {1, 3}) {
    world_->System<DisplaySettings>().SetQualityLevel(quality);
    for (bool combined : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "quality " << quality << " combined " << combined);
      if (combined) ASSERT_TRUE(world_.Find("/Level")->GetComponent<MeshCombiner>()->CombineAll());
      render().SetDepthPrepass(false);
      const Image onePass = Frame();
      render().SetDepthPrepass(true);
      const Image prepass = Frame();
      // Without this the comparison could pass for nothing: if no pre-pass draw took place, the
      // two pictures would match anyway.
      EXPECT_GT(render().prepassDraws(), 0);
      // Tolerance 0 and no differences allowed: a single pixel lost to unequal depths fails the
      // test.
      EXPECT_EQ(CountDifferences(onePass, prepass, 0), 0);
      render().SetDepthPrepass(false);
      // Combining lasts as long as the loaded scene, so the scene is loaded afresh. Otherwise the
      // next quality level would start its "separate" round with boxes already merged.
      if (combined) ASSERT_TRUE(world_.Load(GridScene(pane)));
    }
  }
}

TEST_F(RenderTest, PictureStaysOpaqueUnderBlendedSurfacesAndCanvas) {
  // Screenshots and the window take the picture's alpha as is: blended surfaces and canvas
  // quads must not make it see-through, with or without post-processing.
  const std::string scene = R"({ "scene": "Fade", "objects": [ )" + CameraJson() + R"(,
    { "name": "Env", "components": [ { "type": "RenderSettings", "ambientLight": [1, 1, 1, 1] },
        { "type": "PostProcessProfile", "vignette": true, "vignettePower": 0.3 },
        { "type": "PostProcessVolume", "enabled": false, "sharedProfile": { "ref": "/Env", "component": "PostProcessProfile" } } ] },
    { "name": "Pane", "position": [0, 1, 0], "scale": [2, 2, 0.1],
      "components": [ { "type": "MeshRenderer", "mesh": "cube", "material": { "color": [1, 0, 0, 0.5] } } ] } ]})";
  ASSERT_TRUE(world_.Load(scene));
  for (bool post : {false, true}) {
    SCOPED_TRACE(post ? "post-processed" : "plain");
    // The profile has its vignette on from the start; switching the volume decides whether it
    // applies, so one loaded scene serves both rounds.
    world_.Find("/Env")->GetComponent<PostProcessVolume>()->SetEnabled(post);
    UiDrawList& ui = render().uiDrawList();
    // The canvas is begun before its quad is added, and this is done anew in each round ahead of
    // Frame().
    ui.BeginCanvas(false, Mat4(1.0f), 5);
    UiQuad q;
    q.min = Vec2(10, 10);
    q.max = Vec2(150, 80);
    // At alpha 0.3 full green adds about 0.3 * 255 = 76, which is why the last check can ask for
    // more than 60 in the green channel.
    q.color = Color(0, 1, 0, 0.3f);
    ui.Add(q);
    const Image img = Frame();
    int seeThrough = 0;
    // Starts at byte 3 and steps by 4, so it reads alpha alone; each pixel whose alpha is not 255
    // adds one.
    for (size_t i = 3; i < img.rgba.size(); i += 4) seeThrough += img.rgba[i] != 255;
    EXPECT_EQ(seeThrough, 0);
    // The canvas quad did draw: green over the pane's red.
    EXPECT_GT(MeanChannel(img, 1, 0.45f, 0.4f, 0.55f, 0.6f), 60);
  }
}

TEST_F(RenderTest, AFullScreenOpaquePanelHidesTheSceneWithoutDrawingIt) {
  ASSERT_TRUE(world_.Load(LitBoxScene(true)));
  // The panel (or not quite one) and a label on it, as a menu's backdrop.
  struct Case {
    const char* name;
    Vec2 min, max;
    float alpha;
    bool sceneDrawn;
  };
  const float w = kWidth, h = kHeight;
  // The scene may be skipped when the panel is fully opaque and reaches or passes all four edges.
  // The last two cases each miss one condition by a little: alpha 0.9, and a bottom edge at 1 that
  // leaves a single row of pixels open.
  const Case cases[] = {
      {"opaque, the whole screen", {0, 0}, {w, h}, 1.0f, false},
      {"opaque, past the edges", {-5, -5}, {w + 5, h + 5}, 1.0f, false},
      {"see-through", {0, 0}, {w, h}, 0.9f, true},
      {"a pixel short", {0, 1}, {w, h}, 1.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Called ahead of each Frame() below, so that both pictures of a case carry the same canvas
    // and differ in the box alone.
    auto panel = [&] {
      UiDrawList& ui = render().uiDrawList();
      ui.BeginCanvas(false, Mat4(1.0f), 5);
      UiQuad back;
      back.min = c.min;
      back.max = c.max;
      back.color = Color(0.1f, 0.1f, 0.12f, c.alpha);
      ui.Add(back);
      UiQuad label;
      label.min = Vec2(5, 5);  // bottom left, away from the box
      label.max = Vec2(30, 20);
      label.color = Color(0, 1, 0, 1);
      ui.Add(label);
    };
    world_.Find("/Box")->SetActive(true);
    panel();
    const Image withBox = Frame();
    // Read before the second Frame(), so the count belongs to the picture with the box.
    const int draws = render().drawCalls();
    world_.Find("/Box")->SetActive(false);
    panel();
    const Image withoutBox = Frame();
    // The canvas's two quads are two draws; the scene's meshes add theirs.
    EXPECT_EQ(draws > 2, c.sceneDrawn) << draws << " draws";
    // Hidden, the box changes no pixel; behind a see-through panel it still shows a little.
    if (!c.sceneDrawn) EXPECT_EQ(CountDifferences(withBox, withoutBox, 0), 0);
    // The panel that is a pixel short meets neither pixel check: the scene is drawn, but its alpha
    // is 1 and the box may not reach the open row. Its draw count is what tells.
    if (c.alpha < 1) EXPECT_GT(CountDifferences(withBox, withoutBox, 0), 0);
    // Canvas y grows upward while picture rows count down from the top, so a label at y 5 to 20 is
    // found at 0.8 to 0.9 of the picture's height.
    EXPECT_GT(MeanChannel(withBox, 1, 0.05f, 0.8f, 0.15f, 0.9f), 200) << "the label shows";
  }
}

TEST_F(RenderTest, CameraThatClearsNothingKeepsTheLastPictureWhenPostProcessingStarts) {
  // The plain picture is drawn straight into the present target; once a profile applies,
  // drawing moves to the scene target, which must then hold the last picture.
  const std::string scene = R"({ "scene": "Keep", "objects": [ )" + CameraJson() + R"(,
    { "name": "Env", "components": [ { "type": "RenderSettings", "ambientLight": [1, 1, 1, 1] },
        { "type": "PostProcessProfile" },
        { "type": "PostProcessVolume", "enabled": false, "sharedProfile": { "ref": "/Env", "component": "PostProcessProfile" } } ] },
    { "name": "Box", "position": [0, 1, 0],
      "components": [ { "type": "MeshRenderer", "mesh": "cube", "material": { "color": [0.9, 0.9, 0.9, 1] } } ] } ]})";
  ASSERT_TRUE(world_.Load(scene));
  const Image before = Frame();
  // The box must be plainly visible first; otherwise keeping an empty picture would pass as well.
  ASSERT_GT(MeanBrightness(before, 0.45f, 0.4f, 0.55f, 0.6f), 200);
  world_.Find("/Cam")->GetComponent<Camera>()->clearFlags = CameraClearFlags::Nothing;
  world_.Find("/Env")->GetComponent<PostProcessVolume>()->SetEnabled(true);
  // With the box switched off, the one way it can still appear is from the picture before, carried
  // over into the other target. The profile sets no flags, so processing should not alter it
  // either.
  world_.Find("/Box")->SetActive(false);
  const Image kept = Frame();
  EXPECT_LT(CountDifferences(before, kept), static_cast<int>(before.rgba.size() / 500));
}

TEST_F(RenderTest, BadSceneValuesFailOrFallBackWithOneLine) {
  {
    // The inner block ends this capture before the failing scenes below are loaded.
    LogCapture log;
    // An unknown mesh or generated texture does not fail the load. The object stays in the scene
    // and the trouble is told in the log.
    ASSERT_TRUE(world_.Load(R"({ "scene": "S", "objects": [ )" + CameraJson() + R"(,
      { "name": "Odd", "components": [ { "type": "MeshRenderer", "mesh": "teapot",
          "material": { "texture": "generated:nothing" } } ] } ]})"));
    Frame(3);
    // One line is expected after Frame(3), so the message may not come again as drawing goes on.
    EXPECT_EQ(log.Count("MeshRenderer on /Odd: unknown mesh \"teapot\"; nothing is drawn"), 1);
  }
  struct Case {
    const char* component;
    const char* needle;
  };
  // Unlike the names above, these stop the load: a light type that does not exist, text where a
  // number belongs, and a misspelt material key. Each error must contain the word that lets the
  // scene's writer find the mistake.
  const Case cases[] = {
      {R"({ "type": "Light", "lightType": "laser" })", "unknown light type \"laser\""},
      {R"({ "type": "Camera", "fieldOfView": "wide" })", "fieldOfView"},
      {R"({ "type": "MeshRenderer", "material": { "colour": [1, 1, 1, 1] } })", "colour"},
  };
  for (const Case& c : cases) {
    const std::string scene = R"({ "scene": "Bad", "objects": [ { "name": "X", "components": [ )" +
                              std::string(c.component) + " ] } ]}";
    // Loads through scenes() because the LoadResult carries the error text that is checked below.
    const LoadResult r = world_->scenes().LoadSceneText(scene, "bad.json");
    EXPECT_FALSE(r.ok) << c.component;
    EXPECT_NE(r.error.find(c.needle), std::string::npos) << r.error;
  }
}

TEST_F(RenderTest, UnknownTextureIsLoggedOnceAndDrawnWhite) {
  // Capturing starts before the load, so a line written while loading would be counted along with
  // those from drawing.
  LogCapture log;
  ASSERT_TRUE(world_.Load(R"({ "scene": "S", "objects": [ )" + CameraJson() + R"(,
    { "name": "Env", "components": [ { "type": "RenderSettings", "ambientLight": [1, 1, 1, 1] } ] },
    { "name": "Box", "position": [0, 1, 0], "components": [ { "type": "MeshRenderer", "mesh": "cube",
        "material": { "texture": "../secrets.png" } } ] } ]})"));
  const Image img = Frame(3);
  EXPECT_GT(MeanBrightness(img, 0.45f, 0.4f, 0.55f, 0.6f), 240);
  int lines = 0;
  // Each matching line adds one. The path is refused for its "..", and the sum must stay at 1
  // however many frames use the material.
  for (const auto& l : log.lines())
    lines += l.text.find("may not contain \"..\"") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace hush::test
