#include "platform/render/FogCulling.h"

#include <gtest/gtest.h>

#include <cmath>

#include "RenderTestScene.h"

namespace hush::test {
namespace {

// The fog factor the forward shader uses (1 clear .. 0 all fog).
float FogFactor(const Environment& env, float d) {
  switch (env.fogMode) {
    case 1:
      return std::clamp((env.fogEnd - d) / std::max(env.fogEnd - env.fogStart, 1e-4f), 0.0f, 1.0f);
    case 2:
      return std::exp(-env.fogDensity * d);
    default:
      return std::exp(-(env.fogDensity * d) * (env.fogDensity * d));
  }
}

TEST(FogHiddenDistanceTest, BeyondItTheSurfaceRoundsToTheFogColour) {
  struct Case {
    int mode;
    float density, start, end, contrast;
  };
  const Case cases[] = {
      {1, 0, 2, 25, 1.0f},  {1, 0, 2, 25, 40.0f},   {2, 0.08f, 0, 0, 1.0f},
      {2, 0.3f, 0, 0, 500}, {3, 0.06f, 0, 0, 1.0f}, {3, 0.06f, 0, 0, 2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " contrast " << c.contrast);
    Environment env;
    env.fog = true;
    env.fogMode = c.mode;
    env.fogDensity = c.density;
    env.fogStart = c.start;
    env.fogEnd = c.end;
    const float d = FogHiddenDistance(env, c.contrast);
    ASSERT_TRUE(std::isfinite(d));
    // What is left of the surface is under half an 8-bit step everywhere beyond d ...
    for (float x : {d, d * 1.01f + 0.01f, d * 2 + 1})
      EXPECT_LE(FogFactor(env, x) * c.contrast * 255.0f, 0.5f) << "at " << x;
    // ... and the cut is not far beyond where it becomes invisible.
    EXPECT_GT(FogFactor(env, d * 0.9f) * c.contrast * 255.0f, 0.1f);
  }
  Environment off;
  off.fog = false;
  EXPECT_TRUE(std::isinf(FogHiddenDistance(off, 1.0f)));
  Environment clear;
  clear.fog = true;
  clear.fogMode = 3;
  clear.fogDensity = 0;
  EXPECT_TRUE(std::isinf(FogHiddenDistance(clear, 1.0f)));
}

// Two big boxes 32 units away in thick grey fog: a grey one the fog swallows and a glowing
// one that still shows through it.
std::string FarBoxes(const std::string& background) {
  return R"({ "scene": "Fog", "objects": [
    { "name": "Cam", "tag": "MainCamera", "position": [0, 1, -5],
      "components": [ { "type": "Camera", "farClipPlane": 100, "backgroundColor": )" +
         background + R"( } ] },
    { "name": "Env", "components": [ { "type": "RenderSettings", "ambientLight": [1, 1, 1, 1],
        "fog": true, "fogMode": 3, "fogDensity": 0.1, "fogColor": [0.1, 0.1, 0.1, 1] } ] },
    { "name": "Grey", "position": [-8, 1, 30], "scale": [6, 6, 6],
      "components": [ { "type": "MeshRenderer", "mesh": "cube", "material": { "color": [0.8, 0.8, 0.8, 1] } } ] },
    { "name": "Glow", "position": [8, 1, 30], "scale": [6, 6, 6],
      "components": [ { "type": "MeshRenderer", "mesh": "cube", "material": { "color": [0.8, 0.8, 0.8, 1],
          "emission": [1000, 1000, 1000, 1] } } ] } ]})";
}

TEST_F(RenderTest, SurfacesLostInFogAreSkippedOnlyWhereNothingShows) {
  // Cleared to the fog colour: the grey box is skipped and its place looks as it would have
  // (fog colour, 0.1 -> 25.5); the glowing one is bright enough to be drawn.
  ASSERT_TRUE(world_.Load(FarBoxes("[0.1, 0.1, 0.1, 1]")));
  Image img = Frame();
  EXPECT_EQ(render().CountDrawCalls(), 1);
  EXPECT_NEAR(MeanBrightness(img, 0.37f, 0.47f, 0.41f, 0.53f), 25.5, 0.6);
  EXPECT_GT(MeanBrightness(img, 0.59f, 0.47f, 0.63f, 0.53f), 25.5 + 4);

  // Against a black background the grey box's fog-coloured shape shows, so it is drawn.
  ASSERT_TRUE(world_.Load(FarBoxes("[0, 0, 0, 1]")));
  img = Frame();
  EXPECT_EQ(render().CountDrawCalls(), 2);
  EXPECT_NEAR(MeanBrightness(img, 0.37f, 0.47f, 0.41f, 0.53f), 25.5, 0.6);
  EXPECT_LT(MeanBrightness(img, 0.02f, 0.02f, 0.1f, 0.1f), 1.0);
}

}  // namespace
}  // namespace hush::test
