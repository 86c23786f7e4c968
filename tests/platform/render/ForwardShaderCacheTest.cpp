#include "platform/render/ForwardShaderCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "RenderTestScene.h"
#include "platform/scene/DisplaySettings.h"

namespace hush::test {
namespace {

TEST(ForwardKeyTest, DistinctShadingGetsDistinctVariants) {
  // Keys that shade alike share a slot and keys that shade differently never do: a collision
  // would draw a surface with another surface's program. What shades alike: shadows and spot
  // cones need a light (no more cones than lights), a shadowed torch is a spot light, unlit ignores
  // light and fog.
  std::map<std::tuple<int, int, bool, int, bool, bool, bool>, uint32_t> slotOf;
  std::set<uint32_t> slots;
  for (int lights = 0; lights <= 8; ++lights)
    for (int fog = 0; fog <= 3; ++fog)
      for (int bits = 0; bits < 128; ++bits) {
        ForwardKey k;
        k.lights = lights;
        k.fog = fog;
        k.cones = (bits & 1) + 2 * ((bits >> 5) & 1);
        k.shadow = bits & 2;
        k.lightmap = bits & 4;
        k.textured = bits & 8;
        k.unlit = bits & 16;
        const bool lit = !k.unlit;
        const bool shadow = lit && k.shadow && lights > 0;
        const auto shading = std::make_tuple(
            lit ? lights : 0, lit ? std::min(std::max(k.cones, shadow ? 1 : 0), lights) : 0, shadow,
            lit ? fog : 0, lit && k.lightmap, k.textured, k.unlit);
        const uint32_t i = k.Index();
        ASSERT_LT(i, kForwardVariantCount);
        auto [it, added] = slotOf.emplace(shading, i);
        EXPECT_EQ(it->second, i) << "same shading, two slots";
        if (added) EXPECT_TRUE(slots.insert(i).second) << "two shadings share slot " << i;
      }
  EXPECT_EQ(slots.size(), slotOf.size());
}

// A white wall filling the view 7.5 units in front of the camera, no ambient light, no fog,
// plus the lights of one case.
std::string WallScene(const std::string& lights, const std::string& wallExtra = "",
                      const std::string& envExtra = "") {
  return R"({ "scene": "Wall", "objects": [ )" + CameraJson() + R"(,
    { "name": "Env", "components": [ { "type": "RenderSettings", "ambientLight": [0, 0, 0, 1] )" +
         envExtra + R"( } ] },
    { "name": "Wall", "position": [0, 1, 3], "scale": [40, 40, 1],
      "components": [ { "type": "MeshRenderer", "mesh": "cube", "material": { "color": [1, 1, 1, 1] } )" +
         wallExtra + R"( } ] } )" + lights + "]}";
}

std::string LightJson(const std::string& name, const std::string& pose, const std::string& fields) {
  return R"(, { "name": ")" + name + R"(", )" + pose + R"(, "components": [ { "type": "Light", )" +
         fields + " } ] }";
}

struct Regions {
  double left, centre, right;
};

class ForwardShadingTest : public RenderTest {
 protected:
  Regions Measure(const Image& img) {
    return {MeanBrightness(img, 0.20f, 0.45f, 0.28f, 0.55f),
            MeanBrightness(img, 0.46f, 0.45f, 0.54f, 0.55f),
            MeanBrightness(img, 0.72f, 0.45f, 0.80f, 0.55f)};
  }
};

TEST_F(ForwardShadingTest, EachLightTypeLightsWhatItReaches) {
  const std::string point =
      LightJson("Bulb", R"("position": [-4, 1, 1.5])", R"("intensity": 2, "range": 5)");
  const std::string spot = LightJson("Spot", R"("position": [0, 1, -2])",
                                     R"("lightType": "spot", "intensity": 3, "range": 20,
                                        "spotAngle": 20)");
  const std::string sun =
      LightJson("Sun", R"("euler": [0, 0, 0])", R"("lightType": "directional", "intensity": 0.8)");
  enum Expect { kDark, kLit };
  struct Case {
    const char* name;
    std::string lights;
    Expect left, centre, right;
  };
  const Case cases[] = {
      {"point reaches only its range", point, kLit, kDark, kDark},
      {"spot lights only inside its cone", spot, kDark, kLit, kDark},
      {"directional lights everything alike", sun, kLit, kLit, kLit},
      // With a spot among them the point light must still shine all round.
      {"point and spot together", point + spot, kLit, kLit, kDark},
      {"no light", "", kDark, kDark, kDark},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(world_.Load(WallScene(c.lights)));
    const Regions r = Measure(Frame());
    const Expect got[3] = {r.left > 40   ? kLit
                           : r.left < 10 ? kDark
                                         : Expect(-1),
                           r.centre > 40   ? kLit
                           : r.centre < 10 ? kDark
                                           : Expect(-1),
                           r.right > 40   ? kLit
                           : r.right < 10 ? kDark
                                          : Expect(-1)};
    EXPECT_EQ(got[0], c.left) << "left " << r.left;
    EXPECT_EQ(got[1], c.centre) << "centre " << r.centre;
    EXPECT_EQ(got[2], c.right) << "right " << r.right;
  }
  ASSERT_TRUE(world_.Load(WallScene(sun)));
  const Regions r = Measure(Frame());
  EXPECT_NEAR(r.left, r.right, 2.0);
  EXPECT_NEAR(r.left, 0.8 * 255, 6.0);
}

TEST_F(ForwardShadingTest, QualityAboveOneTakesEightLights) {
  // Six weak bulbs along the wall: quality 1 keeps the four nearest the wall's centre, so the
  // outer two go dark until quality 2.
  std::string lights;
  for (int i = 0; i < 6; ++i) {
    const float x = -6.5f + 2.6f * static_cast<float>(i);
    lights +=
        LightJson("Bulb" + std::to_string(i), R"("position": [)" + std::to_string(x) + ", 1, 1.5]",
                  R"("intensity": 1, "range": 3)");
  }
  ASSERT_TRUE(world_.Load(WallScene(lights)));
  world_->System<DisplaySettings>().SetQualityLevel(1);
  const Image four = Frame();
  world_->System<DisplaySettings>().SetQualityLevel(2);
  const Image eight = Frame();
  const double outerFour = MeanBrightness(four, 0.02f, 0.45f, 0.1f, 0.55f);
  const double outerEight = MeanBrightness(eight, 0.02f, 0.45f, 0.1f, 0.55f);
  EXPECT_GT(outerEight, outerFour + 30) << outerFour << " vs " << outerEight;
  EXPECT_NEAR(MeanBrightness(four, 0.46f, 0.45f, 0.54f, 0.55f),
              MeanBrightness(eight, 0.46f, 0.45f, 0.54f, 0.55f), 2.0);
}

TEST_F(ForwardShadingTest, LightMapAddsBakedLight) {
  const std::string lightmap = R"(, "lightmaps": ["generated:white"])";
  ASSERT_TRUE(world_.Load(WallScene("", R"(, "lightmapIndex": 0)", lightmap)));
  EXPECT_GT(Measure(Frame()).centre, 240);
  // An index past the list draws without a light map.
  ASSERT_TRUE(world_.Load(WallScene("", R"(, "lightmapIndex": 3)", lightmap)));
  EXPECT_LT(Measure(Frame()).centre, 2);
}

TEST_F(ForwardShadingTest, TorchShadowsWhenAnotherLightRanksFirst) {
  // A bright bulb next to the wall outranks the torch for the wall; the torch's shadow must
  // still fall behind the post at quality 3.
  const std::string scene = R"({ "scene": "Torch", "objects": [ )" + CameraJson() + R"(,
    { "name": "Env", "components": [ { "type": "RenderSettings", "ambientLight": [0, 0, 0, 1] } ] },
    { "name": "Torch", "position": [-2, 1, -5], "components": [ { "type": "Light", "lightType": "spot",
        "intensity": 3, "range": 20, "spotAngle": 70, "shadows": true } ] },
    { "name": "Bulb", "position": [3, 1, 3], "components": [ { "type": "Light", "intensity": 4, "range": 14 } ] },
    { "name": "Wall", "position": [0, 1, 4.5], "scale": [40, 40, 1],
      "components": [ { "type": "MeshRenderer", "mesh": "cube", "material": { "color": [1, 1, 1, 1] } } ] },
    { "name": "Post", "position": [-1.2, 1, -2], "scale": [0.3, 0.3, 0.3],
      "components": [ { "type": "MeshRenderer", "mesh": "cube", "material": { "color": [1, 1, 1, 1] } } ] } ]})";
  ASSERT_TRUE(world_.Load(scene));
  world_->System<DisplaySettings>().SetQualityLevel(1);
  const Image low = Frame();
  world_->System<DisplaySettings>().SetQualityLevel(3);
  const Image high = Frame();
  const double drop = MeanBrightness(low, 0.5f, 0.45f, 0.54f, 0.55f) -
                      MeanBrightness(high, 0.5f, 0.45f, 0.54f, 0.55f);
  EXPECT_GT(drop, 25) << "the torch's light is missing from the post's shadow";
  // Inside the shadow only the bulb's light is left, all of it.
  world_.Find("/Torch")->SetActive(false);
  const Image bulbOnly = Frame();
  EXPECT_NEAR(MeanBrightness(high, 0.51f, 0.47f, 0.53f, 0.53f),
              MeanBrightness(bulbOnly, 0.51f, 0.47f, 0.53f, 0.53f), 6);
}

}  // namespace
}  // namespace hush::test
