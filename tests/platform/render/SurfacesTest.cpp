#include "platform/render/Surfaces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace hush {
namespace {

struct SurfaceCase {
  const char* name;
};

void PrintTo(const SurfaceCase& c, std::ostream* os) {
  *os << c.name;
}

const SurfaceCase kSurfaces[] = {{"wallpaper"},  {"plaster"}, {"floorboards"},   {"tiles"},
                                 {"panel_door"}, {"metal"},   {"rough_concrete"}};

double MeanLuma(const Image& img) {
  double sum = 0;
  for (size_t i = 0; i < img.rgba.size(); i += 4)
    sum += 0.299 * img.rgba[i] + 0.587 * img.rgba[i + 1] + 0.114 * img.rgba[i + 2];
  return sum / (255.0 * img.width * img.height);
}

// Mean difference between the last column and the first, against that between neighbours
// inside: a picture that tiles shows no seam where it repeats.
double SeamRatio(const Image& img) {
  double seam = 0, inside = 0;
  for (int y = 0; y < img.height; ++y)
    for (int c = 0; c < 3; ++c) {
      seam += std::abs(img.pixel(img.width - 1, y)[c] - img.pixel(0, y)[c]);
      inside += std::abs(img.pixel(img.width / 2, y)[c] - img.pixel(img.width / 2 + 1, y)[c]);
    }
  return seam / std::max(inside, 1.0);
}

class SurfaceTest : public ::testing::TestWithParam<SurfaceCase> {};

// Same seed, same picture; another seed, another; dark, as the house is, but not black; it
// tiles; its normal map holds unit normals that lean out of the surface and vary.
TEST_P(SurfaceTest, IsSeededDarkTilingAndHasANormalMap) {
  const std::string name = GetParam().name;
  Image a, b, c, n;
  ASSERT_TRUE(GenerateSurface(name, a));
  ASSERT_TRUE(GenerateSurface(name + "#1", b));
  ASSERT_TRUE(GenerateSurface(name + "#2", c));
  ASSERT_TRUE(GenerateSurface(name + "_normal#2", n));
  EXPECT_EQ(a.rgba, b.rgba) << "no seed is seed 1";
  EXPECT_NE(a.rgba, c.rgba);
  const double luma = MeanLuma(a);
  EXPECT_GT(luma, 0.12);
  EXPECT_LT(luma, 0.6);
  EXPECT_LT(SeamRatio(a), 3.0);
  int tilted = 0;
  for (size_t i = 0; i < n.rgba.size(); i += 4) {
    const Vec3 v(n.rgba[i] / 127.5f - 1, n.rgba[i + 1] / 127.5f - 1, n.rgba[i + 2] / 127.5f - 1);
    ASSERT_NEAR(glm::length(v), 1.0f, 0.02f);
    ASSERT_GT(v.z, 0.0f);
    tilted += v.z < 0.995f;
  }
  EXPECT_GT(tilted, n.width * n.height / 20) << "a flat normal map";
}

INSTANTIATE_TEST_SUITE_P(Kinds, SurfaceTest, ::testing::ValuesIn(kSurfaces),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Surfaces, RefusesUnknownKindsAndBadSeeds) {
  Image img;
  EXPECT_FALSE(GenerateSurface("marble", img));
  EXPECT_FALSE(GenerateSurface("wallpaper#", img));
  EXPECT_FALSE(GenerateSurface("wallpaper#x2", img));
  EXPECT_FALSE(GenerateSurface("_normal", img));
  EXPECT_TRUE(GenerateSurface("tiles#4294967295", img));
  EXPECT_FALSE(GenerateSurface("tiles#4294967296", img));
}

}  // namespace
}  // namespace hush
