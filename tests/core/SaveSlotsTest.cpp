#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "GameWorld.h"
#include "core/ControlMode.h"
#include "core/SaveSlots.h"
#include "core/SaveTypeDoor.h"
#include "core/SaveTypeDrawer.h"
#include "core/SaveTypeEnable.h"
#include "core/SaveTypeEnemy.h"
#include "core/SaveTypeEvent.h"
#include "core/SaveTypeGame.h"
#include "core/SaveTypeItem.h"
#include "core/SaveTypeMoving.h"
#include "core/SaveTypePlayer.h"
#include "core/SaveTypeSettings.h"
#include "core/SaveTypeSwitch.h"
#include "platform/save/SaveSerializer.h"

namespace hush::test {
namespace {

TEST(ControlMode, FlagsGiveTheModeOfTheTable) {
  struct Row {
    ControlFlags f;
    ControlMode mode;
    bool vr;
  } rows[] = {
      {{true, false, false, false}, ControlMode::OculusVr, true},
      {{true, true, true, true}, ControlMode::OculusVr, true},
      {{false, false, false, false}, ControlMode::Touchscreen, false},
      {{false, false, false, true}, ControlMode::Touchscreen, false},
      {{false, false, true, false}, ControlMode::None, false},
      {{false, true, true, false}, ControlMode::VrGamepad, true},
      {{false, true, true, true}, ControlMode::VrGamepad, true},
      {{false, true, false, true}, ControlMode::VrTouch, true},
      {{false, true, false, false}, ControlMode::VrGaze, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message()
                 << r.f.oculusVR << r.f.useVR << r.f.useController << r.f.useVRTouch);
    EXPECT_EQ(ControlModeFor(r.f), r.mode);
    EXPECT_EQ(StartsVr(ControlModeFor(r.f)), r.vr);
  }
}

TEST(SaveSlots, IdentifiersAndTheHeaderDateAndTimeFormats) {
  EXPECT_EQ(SaveSlots::Identifier(1, SaveSlots::kHeader), "Savegame_1/SaveGame");
  EXPECT_EQ(SaveSlots::Identifier(3, SaveSlots::kPlayer), "Savegame_3/Player");
  struct Case {
    int year, month, day, hour, minute;
    const char* date;
    const char* time;
  } cases[] = {
      {2021, 3, 7, 21, 5, "7.3.2021", "09:05"}, {2021, 12, 31, 0, 30, "31.12.2021", "12:30"},
      {2022, 1, 1, 12, 0, "1.1.2022", "12:00"}, {2020, 10, 15, 9, 59, "15.10.2020", "09:59"},
      {2020, 6, 2, 13, 7, "2.6.2020", "01:07"},
  };
  for (const Case& c : cases) {
    std::tm t{};
    t.tm_year = c.year - 1900;
    t.tm_mon = c.month - 1;
    t.tm_mday = c.day;
    t.tm_hour = c.hour;
    t.tm_min = c.minute;
    EXPECT_EQ(SaveSlots::FormatDate(t), c.date);
    EXPECT_EQ(SaveSlots::FormatTime(t), c.time);
  }
}

template <typename R>
void ExpectRoundTrip(SaveSerializer& saves, const R& record) {
  ASSERT_TRUE(saves.Store(R::kSaveType, record)) << R::kSaveType;
  R back;
  ASSERT_TRUE(saves.Load(R::kSaveType, back)) << R::kSaveType;
  EXPECT_TRUE(back == record) << R::kSaveType;
  // Every record below differs from a new one, so an == that ignored fields would show here.
  EXPECT_FALSE(back == R{}) << R::kSaveType;
}

TEST(SaveSlots, EveryRecordLayoutRoundTrips) {
  GameWorld w;
  SaveSerializer& saves = w->System<SaveSerializer>();
  const Vec3 a(1.5f, -2, 3), b(90, 270, 0);
  ExpectRoundTrip(saves, SaveTypeSettings{4, 0, 3});
  ExpectRoundTrip(saves, SaveTypeGame{"7.3.2021", "09:05", "Level_1", 3});
  ExpectRoundTrip(saves, SaveTypePlayer{a, b, Vec3(10, 0, 0), 2, 0});
  ExpectRoundTrip(saves, SaveTypeDoor{"Door_1", a, b, true, 2});
  ExpectRoundTrip(saves, SaveTypeDrawer{"Drawer", a, true, true});
  ExpectRoundTrip(saves, SaveTypeEnable{"Lamp", true});
  ExpectRoundTrip(saves, SaveTypeEnemy{"Zombie", a, b, 7, true, 12, 15});
  ExpectRoundTrip(saves, SaveTypeEvent{"Event", true});
  ExpectRoundTrip(saves, SaveTypeItem{"Key", true});
  ExpectRoundTrip(saves, SaveTypeMoving{"Box", a, b});
  ExpectRoundTrip(saves, SaveTypeSwitch{"Switch", true});
  // Same fields, other record: reads as absent.
  SaveTypeItem item;
  LogCapture log;
  EXPECT_FALSE(saves.Load("SaveTypeEvent", item));
  EXPECT_TRUE(log.Contains("holds a SaveTypeEvent, not a SaveTypeItem"));
  // New records are zero, false or empty; the settings record starts at 2, 1, 1.
  EXPECT_EQ(SaveTypeGame{}.Stage_, 0);
  EXPECT_EQ((SaveTypeSettings{}.Difficulty_), 2);
  EXPECT_EQ((SaveTypeSettings{}.Graphics_), 1);
  EXPECT_EQ((SaveTypeSettings{}.World_), 1);
}

TEST(SaveSlots, DeleteRemovesEverySuffixAndAnUnusedSlotChangesNothing) {
  GameWorld w;
  SaveSerializer& saves = w->System<SaveSerializer>();
  for (std::string_view s : SaveSlots::kDeleteOrder)
    ASSERT_TRUE(saves.Store(SaveSlots::Identifier(2, s), SaveTypeEnable{"x", true}));
  ASSERT_TRUE(saves.Store(SaveSlots::Identifier(1, SaveSlots::kHeader), SaveTypeGame{}));
  ASSERT_TRUE(saves.Store("Settings", SaveTypeSettings{}));
  EXPECT_TRUE(SaveSlots::IsUsed(saves, 2));

  auto listing = [&] {
    std::set<std::string> out;
    for (auto& e : std::filesystem::directory_iterator(saves.directory()))
      out.insert(e.path().filename());
    return out;
  };
  const auto before = listing();
  LogCapture log;
  SaveSlots::Delete(saves, 3);
  EXPECT_EQ(listing(), before);
  SaveSlots::Delete(saves, 2);
  EXPECT_FALSE(SaveSlots::IsUsed(saves, 2));
  for (std::string_view s : SaveSlots::kDeleteOrder)
    EXPECT_FALSE(saves.Exists(SaveSlots::Identifier(2, s)));
  EXPECT_TRUE(SaveSlots::IsUsed(saves, 1));
  EXPECT_TRUE(saves.Exists("Settings"));
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
}  // namespace hush::test
