// The player's brightness on the finished picture: dark tones rise, black stays black.

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "app/Modules.h"
#include "platform/render/Image.h"
#include "platform/render/RenderSystem.h"

namespace hush::test {
namespace {

TEST(Brightness, LiftsTheDarkTonesAndLeavesBlackBlack) {
  TestWorld w;  // the game's own content: its shaders
  RegisterAllTypes(w->types());
  std::string error;
  ASSERT_TRUE(w->System<RenderSystem>().OpenOffscreen(64, 32, error)) << error;
  // Left half black, right half a near-black grey, on a screen canvas.
  ASSERT_TRUE(w.Load(R"({"scene": "Picture", "objects": [
    {"name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "backgroundColor": [0, 0, 0, 1]}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Grey", "components": [{"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [1, 1],
        "sizeDelta": [0, 0]}, {"type": "Image", "color": [0.05, 0.05, 0.05, 1]}]}]}]})"));
  auto shot = [&](float gamma) {
    w->System<RenderSystem>().SetBrightness(gamma);
    w.Frames(1);
    Image img;
    EXPECT_TRUE(w->System<RenderSystem>().ReadPixels(img));
    return img;
  };
  Image plain = shot(1.0f);
  Image bright = shot(2.0f);
  Image dark = shot(0.5f);
  EXPECT_EQ(plain.pixel(8, 16)[0], 0);
  EXPECT_EQ(bright.pixel(8, 16)[0], 0) << "black stays black";
  const int grey = plain.pixel(48, 16)[0];
  EXPECT_NEAR(grey, 13, 3);
  EXPECT_NEAR(bright.pixel(48, 16)[0], 57, 4) << "0.05 ^ (1 / 2)";
  EXPECT_LT(dark.pixel(48, 16)[0], grey);
  w->System<RenderSystem>().SetBrightness(9.0f);
  EXPECT_FLOAT_EQ(w->System<RenderSystem>().brightness(), 3.0f) << "limit";
}

}  // namespace
}  // namespace hush::test
