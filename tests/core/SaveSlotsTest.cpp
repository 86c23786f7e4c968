#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "GameWorld.h"
#include "SaveFiles.h"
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
  SaveStore& saves = w->System<SaveSerializer>().store();
  for (std::string_view s : SaveSlots::kDeleteOrder) {
    // Twice, so that every record also has a previous version to delete.
    ASSERT_TRUE(saves.Store(SaveSlots::Identifier(2, s), SaveTypeEnable{"x", true}));
    ASSERT_TRUE(saves.Store(SaveSlots::Identifier(2, s), SaveTypeEnable{"y", true}));
  }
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
  for (const std::string& name : listing())
    EXPECT_EQ(name.find("Savegame_2"), std::string::npos) << name;
  EXPECT_TRUE(SaveSlots::IsUsed(saves, 1));
  EXPECT_TRUE(saves.Exists("Settings"));
  EXPECT_TRUE(log.lines().empty());
}

// Slot 1 after saves 1 and 2 and then whatever the row does; which save it reads as, and whether
// save 9 may then be written over it.
TEST(SaveSlots, ReadTakesTheNewestCompleteSaveAndWriteKeepsThePreviousOne) {
  const std::string header = "Savegame_1%2FSaveGame.sav",
                    headerPrev = "Savegame_1%2FSaveGame.prev.sav";
  const std::string player = "Savegame_1%2FPlayer.sav", playerPrev = "Savegame_1%2FPlayer.prev.sav";
  // A save cut short after its player record, as a kill there leaves it.
  const auto cutShort = [](SaveStore& s, int n) {
    SaveTypePlayer p;
    const uint64_t newest = s.LoadCopy("Savegame_1/Player", SaveCopy::Current, p).generation;
    ASSERT_TRUE(s.Store("Savegame_1/Player", PlayerOf(n), newest + 1));
  };
  const struct Row {
    const char* name;
    std::function<void(SaveStore&, const std::string& dir)> then;
    SaveSlots::Found found;
    int save;         // the save read afterwards
    const char* log;  // part of the one line Read writes ("" for none)
    bool writable;
  } rows[] = {
      {"two saves", [](SaveStore&, const std::string&) {}, SaveSlots::Found::Loaded, 2, "", true},
      {"header flipped", [&](SaveStore&, const std::string& d) { Flip(d + "/" + header); },
       SaveSlots::Found::Loaded, 1, "\"Savegame_1/SaveGame\" is damaged", true},
      {"player flipped", [&](SaveStore&, const std::string& d) { Flip(d + "/" + player); },
       SaveSlots::Found::Loaded, 1, "\"Savegame_1/Player\" is damaged", true},
      {"save 3 cut short", [&](SaveStore& s, const std::string&) { cutShort(s, 3); },
       SaveSlots::Found::Loaded, 2, "\"Savegame_1/Player\" is from a save that did not finish",
       true},
      {"save 3 cut short, save 4 whole, then its header flipped",
       [&](SaveStore& s, const std::string& d) {
         cutShort(s, 3);
         ASSERT_TRUE(SaveSlots::Write(s, 1, HeaderOf(4), PlayerOf(4)));
         Flip(d + "/" + header);
       },
       SaveSlots::Found::Loaded, 2, "\"Savegame_1/SaveGame\" is damaged", true},
      {"both headers flipped",
       [&](SaveStore&, const std::string& d) {
         Flip(d + "/" + header);
         Flip(d + "/" + headerPrev);
       },
       SaveSlots::Found::Absent, 0, "holds no complete save", true},
      {"both players flipped",
       [&](SaveStore&, const std::string& d) {
         Flip(d + "/" + player);
         Flip(d + "/" + playerPrev);
       },
       SaveSlots::Found::Absent, 0, "has no player record of its save", true},
      {"player deleted", [](SaveStore& s, const std::string&) { s.Delete("Savegame_1/Player"); },
       SaveSlots::Found::Absent, 0, "\"Savegame_1/Player\" is missing", true},
      {"header is a folder",
       [&](SaveStore&, const std::string& d) { MakeFolder(d + "/" + header); },
       SaveSlots::Found::Unreadable, 0, "left as it is", false},
      {"previous player is a folder",
       [&](SaveStore&, const std::string& d) { MakeFolder(d + "/" + playerPrev); },
       SaveSlots::Found::Loaded, 2, "", false},
      {"salt is a folder", [](SaveStore&, const std::string& d) { MakeFolder(d + "/store.salt"); },
       SaveSlots::Found::Unreadable, 0, "store.salt", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    GameWorld w;
    const std::string& dir = w.dataDir();
    {
      SaveStore writer(dir);
      ASSERT_TRUE(SaveSlots::Write(writer, 1, HeaderOf(1), PlayerOf(1)));
      ASSERT_TRUE(SaveSlots::Write(writer, 1, HeaderOf(2), PlayerOf(2)));
      r.then(writer, dir);
    }
    SaveStore saves(dir);
    const auto before = FilesOf(dir);
    {
      LogCapture log;
      SaveSlots::Found found;
      EXPECT_EQ(SaveIn(saves, 1, &found), r.save);
      EXPECT_EQ(found, r.found);
      if (*r.log) {
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.Contains(r.log)) << log.lines()[0].text;
        EXPECT_TRUE(log.Contains("Savegame slot 1")) << log.lines()[0].text;
      } else {
        EXPECT_TRUE(log.lines().empty());
      }
    }
    EXPECT_EQ(FilesOf(dir), before) << "reading writes nothing";
    LogCapture log;
    EXPECT_EQ(SaveSlots::Write(saves, 1, HeaderOf(9), PlayerOf(9)), r.writable);
    if (!r.writable) {
      EXPECT_EQ(FilesOf(dir), before) << "a slot that cannot be read is left as it is";
      EXPECT_EQ(log.lines().size(), 1u);
      continue;
    }
    EXPECT_EQ(SaveIn(saves, 1), 9);
    // What the slot read as before is now its previous save.
    Flip(dir + "/" + header);
    EXPECT_EQ(SaveIn(saves, 1), r.save);
  }
}

// A child process saves the three slots round after round and is killed at a random moment,
// again and again; after each kill every slot must read as one whole save, never older than
// the one read after the kill before. HUSH_SAVE_KILLS sets the number of kills.
TEST(SaveSlots, EverySlotStaysWholeThroughKillsDuringSaves) {
  // Forking a process under AddressSanitizer costs tens of milliseconds: fewer kills there.
#if defined(__SANITIZE_ADDRESS__)
  constexpr int kDefaultKills = 60;
#else
  constexpr int kDefaultKills = 200;
#endif
  const char* env = std::getenv("HUSH_SAVE_KILLS");
  const int kills = env ? std::max(1, std::atoi(env)) : kDefaultKills;
  // In memory where there is such a folder: a kill, unlike a power cut, loses nothing that was
  // written, so the disk adds only time.
  struct KillDir {
    KillDir() {
      std::string t = std::string(std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp") +
                      "/hush-kills-XXXXXX";
      path = mkdtemp(t.data());
    }
    ~KillDir() { std::filesystem::remove_all(path); }
    std::string path;
  } folder;
  const std::string dir = folder.path;
  {
    SaveStore first(dir);  // creates the salt and derives the key before the first fork
    for (int slot = 1; slot <= 3; ++slot)
      ASSERT_TRUE(SaveSlots::Write(first, slot, HeaderOf(slot), PlayerOf(slot)));
  }
  SaveStore saves(dir);
  int seen[4] = {0, 1, 2, 3};
  int advanced = 0, signalled = 0, cutShort = 0;
  std::mt19937 rng(21);
  for (int round = 0; round < kills; ++round) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      log::SetConsole(false);
      SaveStore store(dir);
      // The kill is timed from here, so a slow start on a busy machine does not eat the window.
      (void)!write(ready[1], "r", 1);
      for (int k = 0;; ++k) {
        const int n = (round + 1) * 1000000 + k;
        SaveSlots::Write(store, k % 3 + 1, HeaderOf(n), PlayerOf(n));
      }
    }
    char byte;
    pollfd wait{ready[0], POLLIN, 0};
    if (poll(&wait, 1, 2000) == 1) (void)!read(ready[0], &byte, 1);
    close(ready[0]);
    close(ready[1]);
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    signalled += WIFSIGNALED(status);

    LogCapture log;
    bool moved = false;
    for (int slot = 1; slot <= 3; ++slot) {
      const int n = SaveIn(saves, slot);
      ASSERT_NE(n, 0) << "slot " << slot << " lost after kill " << round;
      EXPECT_GE(n, seen[slot]) << "slot " << slot << " went back after kill " << round;
      moved |= n != seen[slot];
      seen[slot] = n;
    }
    advanced += moved;
    cutShort += log.Contains("did not finish");
    for (const LogLine& line : log.lines()) ASSERT_NE(line.level, LogLevel::Error) << line.text;
  }
  EXPECT_EQ(signalled, kills);
  // The kills must have landed both between saves and inside them.
  EXPECT_GT(advanced, kills / 10);
  EXPECT_GT(cutShort, kills / 10);

  // The next save clears every temporary the killed ones left.
  ASSERT_TRUE(SaveSlots::Write(saves, 1, HeaderOf(7), PlayerOf(7)));
  std::set<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename());
  std::set<std::string> expected = {"store.salt", "store.lock"};
  for (int slot = 1; slot <= 3; ++slot) {
    for (const char* r : {"SaveGame", "Player"}) {
      expected.insert(fmt::format("Savegame_{}%2F{}.sav", slot, r));
      expected.insert(fmt::format("Savegame_{}%2F{}.prev.sav", slot, r));
    }
  }
  EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace hush::test
