// The item icons are pictures of their items: a light shape in a dark rim on a clear ground,
// each its own.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/Image.h"

namespace hush {
namespace {

const std::vector<std::string> kIcons = {"icon_key",   "icon_gun",  "icon_crowbar",
                                         "icon_torch", "icon_gear", "icon_ammo"};

class ItemIcon : public ::testing::TestWithParam<std::string> {};

TEST_P(ItemIcon, IsALightShapeInADarkRimOnAClearGround) {
  Image img;
  std::string error;
  ASSERT_TRUE(LoadImageByName("generated:" + GetParam(), "", img, error)) << error;
  ASSERT_EQ(img.width, 64);
  ASSERT_EQ(img.height, 64);
  int body = 0, rim = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const uint8_t* p = img.pixel(x, y);
      if (p[3] > 200 && p[0] > 200) ++body;
      if (p[3] > 150 && p[0] < 60) ++rim;
    }
  for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}})
    EXPECT_EQ(img.pixel(x, y)[3], 0) << "corner " << x << "," << y << " is clear";
  // A shape that reads at a glance: neither a speck nor a filled square.
  EXPECT_GT(body, 64 * 64 / 20);
  EXPECT_LT(body, 64 * 64 / 2);
  EXPECT_GT(rim, body / 8) << "the rim keeps it readable on a light wall";
}

INSTANTIATE_TEST_SUITE_P(Items, ItemIcon, ::testing::ValuesIn(kIcons),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

TEST(ItemIcons, EachItemHasItsOwnPicture) {
  std::vector<Image> pictures(kIcons.size());
  std::string error;
  for (size_t i = 0; i < kIcons.size(); ++i)
    ASSERT_TRUE(LoadImageByName("generated:" + kIcons[i], "", pictures[i], error)) << error;
  for (size_t i = 0; i < kIcons.size(); ++i)
    for (size_t j = i + 1; j < kIcons.size(); ++j) {
      int differ = 0;
      for (size_t k = 3; k < pictures[i].rgba.size(); k += 4)
        differ += (pictures[i].rgba[k] > 128) != (pictures[j].rgba[k] > 128);
      EXPECT_GT(differ, 200) << kIcons[i] << " and " << kIcons[j] << " look alike";
    }
}

}  // namespace
}  // namespace hush
