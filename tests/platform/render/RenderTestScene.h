#pragma once
// Offscreen render fixture: a headless test world with the renderer's types and a small
// offscreen window, plus pixel statistics over the last frame.

#include <gtest/gtest.h>

#include <string>

#include "TestWorld.h"
#include "platform/render/Image.h"
#include "platform/render/RegisterRender.h"
#include "platform/render/RenderSystem.h"

namespace hush::test {

/// Mean of (r + g + b) / 3 over a region given in 0..1 of the picture (y from the top), 0..255.
inline double MeanBrightness(const Image& img, float x0, float y0, float x1, float y1) {
  const int ax = static_cast<int>(x0 * img.width), bx = static_cast<int>(x1 * img.width);
  const int ay = static_cast<int>(y0 * img.height), by = static_cast<int>(y1 * img.height);
  double sum = 0;
  int n = 0;
  for (int y = ay; y < by; ++y)
    for (int x = ax; x < bx; ++x) {
      const uint8_t* p = img.pixel(x, y);
      sum += (p[0] + p[1] + p[2]) / 3.0;
      ++n;
    }
  return n ? sum / n : 0;
}

/// Mean of one channel (0 red, 1 green, 2 blue) over a region, 0..255.
inline double MeanChannel(const Image& img, int channel, float x0, float y0, float x1, float y1) {
  const int ax = static_cast<int>(x0 * img.width), bx = static_cast<int>(x1 * img.width);
  const int ay = static_cast<int>(y0 * img.height), by = static_cast<int>(y1 * img.height);
  double sum = 0;
  int n = 0;
  for (int y = ay; y < by; ++y)
    for (int x = ax; x < bx; ++x, ++n) sum += img.pixel(x, y)[channel];
  return n ? sum / n : 0;
}

/// Number of bytes that differ by more than `tolerance`.
inline int CountDifferences(const Image& a, const Image& b, int tolerance = 2) {
  if (a.rgba.size() != b.rgba.size()) return -1;
  int n = 0;
  for (size_t i = 0; i < a.rgba.size(); ++i) n += std::abs(a.rgba[i] - b.rgba[i]) > tolerance;
  return n;
}

class RenderTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 160, kHeight = 90;

  void SetUp() override {
    RegisterRenderTypes(world_->types());
    std::string error;
    ASSERT_TRUE(world_->System<RenderSystem>().OpenOffscreen(kWidth, kHeight, error)) << error;
  }
  RenderSystem& render() { return world_->System<RenderSystem>(); }
  /// Renders `frames` frames and returns the last picture.
  Image Frame(int frames = 1) {
    world_.Frames(frames);
    Image img;
    EXPECT_TRUE(render().ReadPixels(img));
    return img;
  }

  TestWorld world_;
};

/// A camera at (0, 1, -5) looking along +z at the origin, on a black background.
inline std::string CameraJson(const std::string& extra = "") {
  return R"({ "name": "Cam", "tag": "MainCamera", "position": [0, 1, -5],
     "components": [ { "type": "Camera", "backgroundColor": [0, 0, 0, 1] )" +
         extra + R"( } ] })";
}

}  // namespace hush::test
