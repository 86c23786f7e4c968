#include <gtest/gtest.h>

#include "GameWorld.h"
#include "core/SaveTypeGame.h"
#include "platform/save/SaveSerializer.h"

namespace hush::test {
namespace {

// The header as it was written before the level seed was kept.
struct HeaderWithoutSeed {
  static constexpr std::string_view kSaveType = "SaveTypeGame";
  std::string Date_, Time_, Scene_;
  int32_t Stage_ = 0;
  static constexpr auto Fields() {
    return std::tuple(&HeaderWithoutSeed::Date_, &HeaderWithoutSeed::Time_,
                      &HeaderWithoutSeed::Scene_, &HeaderWithoutSeed::Stage_);
  }
};

// A record with more after the seed and the world size.
struct Longer {
  static constexpr std::string_view kSaveType = "SaveTypeGame";
  std::string a, b, c;
  int32_t d = 0, e = 0, f = 0, g = 0;
  static constexpr auto Fields() {
    return std::tuple(&Longer::a, &Longer::b, &Longer::c, &Longer::d, &Longer::e, &Longer::f,
                      &Longer::g);
  }
};

TEST(LevelSeedRecord, AnOlderHeaderLoadsWithoutASeedAndANewOneKeepsIt) {
  GameWorld w;
  SaveSerializer& saves = w->System<SaveSerializer>();
  ASSERT_TRUE(saves.Store("old", HeaderWithoutSeed{"1.1.2020", "10:00", "Level_1", 2}));
  SaveTypeGame old;
  ASSERT_TRUE(saves.Load("old", old));
  EXPECT_EQ(old.Scene_, "Level_1");
  EXPECT_EQ(old.Stage_, 2);
  EXPECT_EQ(old.Seed_, -1);
  EXPECT_EQ(old.World_, -1);

  SaveTypeGame header{"1.1.2020", "10:00", "Level_1", 3, 123456, 2};
  ASSERT_TRUE(saves.Store("new", header));
  SaveTypeGame back;
  ASSERT_TRUE(saves.Load("new", back));
  EXPECT_EQ(back, header);
  // Something after the world size is still refused: the record is not a header.
  ASSERT_TRUE(saves.Store("longer", Longer{"x", "y", "z", 1, 2, 3, 4}));
  EXPECT_FALSE(saves.Load("longer", back));
}

}  // namespace
}  // namespace hush::test
