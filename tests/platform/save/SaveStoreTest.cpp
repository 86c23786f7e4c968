/*
 * Runs SaveStore against real folders on disk and checks both its answers and the files it leaves.
 * Most tests follow one path: a store writes records into a fresh TempDir, a helper damages,
 * blocks or removes files, and a newly built store then loads or stores while a LogCapture
 * collects its lines. ReadBytes, Listing and Snapshot taken before and after show whether a call
 * wrote anything. The tests reach for files by name, such as "Savegame_1%2FSaveGame.sav" with its
 * ".prev.sav" sibling, store.salt and store.lock, so a change to that naming has to be carried
 * through here too.
 */
#include "platform/save/SaveStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "platform/base/Log.h"

namespace hush {
namespace {

namespace fs = std::filesystem;

// One field of each kind the tests save. Fields() lists pointers to members; a member left out of
// the tuple is invisible to code that goes by Fields().
struct TestRecord {
  static constexpr std::string_view kSaveType = "TestRecord";
  std::string name;
  int32_t count = 0;
  float ratio = 0;
  bool flag = false;
  Vec3 where{0};
  static constexpr auto Fields() {
    return std::tuple(&TestRecord::name, &TestRecord::count, &TestRecord::ratio, &TestRecord::flag,
                      &TestRecord::where);
  }
};

// Same type name, other fields: an old layout read by a newer build.
struct ShortRecord {
  // Has to equal TestRecord's name: the load then gets past the type check and is refused for its
  // layout, which is the message the "another layout" row expects.
  static constexpr std::string_view kSaveType = "TestRecord";
  int32_t count = 0;
  static constexpr auto Fields() { return std::tuple(&ShortRecord::count); }
};

// Same fields in the same order as TestRecord, with only kSaveType changed, so a refused load can
// only be due to the type name.
struct OtherRecord {
  static constexpr std::string_view kSaveType = "OtherRecord";
  std::string name;
  int32_t count = 0;
  float ratio = 0;
  bool flag = false;
  Vec3 where{0};
  static constexpr auto Fields() {
    return std::tuple(&OtherRecord::name, &OtherRecord::count, &OtherRecord::ratio,
                      &OtherRecord::flag, &OtherRecord::where);
  }
};

// In the kill test fill and generation are written as a pair: fill repeats the letter 'a' +
// generation % 26, so a mix of two writes shows as a letter that does not fit the number.
struct BigRecord {
  static constexpr std::string_view kSaveType = "BigRecord";
  std::string fill;
  int32_t generation = 0;
  static constexpr auto Fields() { return std::tuple(&BigRecord::fill, &BigRecord::generation); }
};

// Owns a fresh folder and removes it on destruction. Declare it before the stores that use it:
// locals are destroyed in reverse order, so the stores go first.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = (fs::temp_directory_path() / "hush-save-XXXXXX").string();
    // mkdtemp fills in the six X in place, so it needs the writable buffer of a local string, and
    // the name is copied into path_ before that string goes.
    path_ = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    // The overloads taking an error code report file system failures through ec; without it they
    // would throw, and an exception leaving a destructor ends the program.
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  const std::string& path() const { return path_; }
  // p has to be relative: joining an absolute path with fs::path drops the folder on the left.
  std::string operator/(const std::string& p) const { return (fs::path(path_) / p).string(); }

 private:
  std::string path_;
};

// A missing file gives an empty vector, the same as an empty file. The "salt file removed" row
// relies on that when it compares the salt before and after.
std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// Replaces the whole content. The stream closes on return, so a read right after the call sees the
// new bytes.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& b) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Paths only, without contents; subfolders are walked too and dir itself is not in the set. A
// missing dir sets ec and gives an empty set instead of throwing.
std::set<std::string> Listing(const std::string& dir) {
  std::set<std::string> out;
  std::error_code ec;
  for (auto& e : fs::recursive_directory_iterator(dir, ec)) out.insert(e.path().string());
  return out;
}

// No field has its default value, so one lost on the way to disk and back would show. Later tests
// recognise this record by its count of -42.
TestRecord Sample() {
  TestRecord r;
  r.name = "Level_1";
  r.count = -42;
  r.ratio = 0.25f;
  r.flag = true;
  r.where = Vec3(-66.17f, -0.5f, 88.93f);
  return r;
}

TEST(SaveStore, RoundTripsEveryValueKindAndReplaces) {
  TempDir dir;
  SaveStore store(dir.path());
  EXPECT_FALSE(store.Exists("Savegame_1/SaveGame"));
  ASSERT_TRUE(store.Store("Savegame_1/SaveGame", Sample()));
  EXPECT_TRUE(store.Exists("Savegame_1/SaveGame"));

  TestRecord back;
  ASSERT_TRUE(store.Load("Savegame_1/SaveGame", back));
  EXPECT_EQ(back.name, "Level_1");
  EXPECT_EQ(back.count, -42);
  EXPECT_FLOAT_EQ(back.ratio, 0.25f);
  EXPECT_TRUE(back.flag);
  EXPECT_EQ(back.where, Vec3(-66.17f, -0.5f, 88.93f));

  TestRecord second = Sample();
  second.count = 7;
  ASSERT_TRUE(store.Store("Savegame_1/SaveGame", second));
  ASSERT_TRUE(store.Load("Savegame_1/SaveGame", back));
  EXPECT_EQ(back.count, 7);
  // The version it replaced is kept as the previous one.
  TestRecord before;
  ASSERT_TRUE(store.LoadCopy("Savegame_1/SaveGame", SaveCopy::Previous, before).ok());
  EXPECT_EQ(before.count, -42);

  // A second store over the same folder (the next run) reads what the first wrote.
  SaveStore again(dir.path());
  ASSERT_TRUE(again.Load("Savegame_1/SaveGame", back));
  EXPECT_EQ(back.count, 7);

  // The record is sealed: its plain text does not appear in the file.
  const auto bytes = ReadBytes(dir / "Savegame_1%2FSaveGame.sav");
  // The range sets the length, so zero bytes in the sealed data do not cut the text short before
  // the searches.
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_EQ(text.find("Level_1"), std::string::npos);
  EXPECT_EQ(text.find("TestRecord"), std::string::npos);
}

// The derivation count belongs to the process and other tests add to it, so only the difference
// between two readings means anything.
TEST(SaveStore, DerivesTheKeyOncePerSaltInAProcess) {
  TempDir dir;
  {
    SaveStore warm(dir.path());
    ASSERT_TRUE(warm.Store("Settings", Sample()));
  }
  // Read after the warm store, whose own derivation is allowed. The three stores below are new
  // objects over the same salt, and a load and a store in each must leave the count where it is.
  const int before = SaveKey::derivationCount();
  for (int i = 0; i < 3; ++i) {
    SaveStore store(dir.path());
    TestRecord r;
    ASSERT_TRUE(store.Load("Settings", r));
    ASSERT_TRUE(store.Store("Settings", r));
  }
  EXPECT_EQ(SaveKey::derivationCount(), before);
}

// Needs a salt whose key this process has not derived yet. The first store creates store.salt, the
// test overwrites bytes 8 to 23 of its 24 and removes the records sealed under the old key. From
// there two stores, both prefetching, may add one derivation between them.
TEST(SaveStore, APrefetchedKeyIsDerivedOnceAndOpensTheStore) {
  TempDir dir;
  // Without a salt there is nothing to derive yet, and nothing is created.
  SaveStore(dir.path(), "prefetch").PrefetchKey();
  EXPECT_TRUE(Listing(dir.path()).empty());
  {
    // Sealed under a salt of its own, so no other test has derived this key yet.
    SaveStore first(dir.path(), "prefetch");
    ASSERT_TRUE(first.Store("Settings", Sample()));
  }
  const std::string salt = dir.path() + "/store.salt";
  std::ifstream in(salt, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  ASSERT_EQ(bytes.size(), 24u);
  std::mt19937 rng(7);
  // Starts at 8 to leave the leading bytes as the store wrote them, so the file still reads as a
  // salt; a damaged salt makes the store refuse to save.
  for (size_t i = 8; i < bytes.size(); ++i) bytes[i] = static_cast<char>(rng());
  std::ofstream(salt, std::ios::binary | std::ios::trunc).write(bytes.data(), 24);
  // The old record was sealed under the replaced salt and would no longer open. remove_all takes a
  // missing path without an error, so it does not matter which versions exist.
  fs::remove_all(dir.path() + "/Settings.sav");
  fs::remove_all(dir.path() + "/Settings.prev.sav");

  const int before = SaveKey::derivationCount();
  SaveStore store(dir.path(), "prefetch");
  store.PrefetchKey();
  // The store waits for the derivation under way instead of running its own.
  ASSERT_TRUE(store.Store("Settings", Sample()));
  // A second object over the same salt and password: its prefetch and its load have to use the key
  // already derived, which the final count of before + 1 confirms.
  SaveStore again(dir.path(), "prefetch");
  again.PrefetchKey();
  TestRecord r;
  ASSERT_TRUE(again.Load("Settings", r));
  EXPECT_EQ(r.count, Sample().count);
  EXPECT_EQ(SaveKey::derivationCount(), before + 1);
}

// Letters, digits and the underscore stay as they are; other bytes become % and two uppercase hex
// digits, as '.' (0x2E) turns into %2E and '/' (0x2F) into %2F. So "store.salt" maps to
// store%2Esalt.sav and cannot land on the store's own salt file.
TEST(SaveStore, EscapesIdentifiersIntoPlainFileNames) {
  struct Case {
    std::string id;
    // Empty optional: the identifier has no file name. That holds for the empty one and for one of
    // 300 characters, longer than the 255 bytes common file systems allow for a name.
    std::optional<std::string> file;
  } cases[] = {
      {"Settings", "Settings.sav"},
      {"Savegame_1/SaveGame", "Savegame_1%2FSaveGame.sav"},
      {"../evil", "%2E%2E%2Fevil.sav"},
      {"/etc/passwd", "%2Fetc%2Fpasswd.sav"},
      {"..", "%2E%2E.sav"},
      {"store.salt", "store%2Esalt.sav"},
      {std::string("a\0b", 3), "a%00b.sav"},
      {"", std::nullopt},
      {std::string(300, 'x'), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(SaveStore::FileNameFor(c.id), c.file) << c.id;
}

TEST(SaveStore, HostileIdentifiersStayInsideTheFolder) {
  TempDir outer;
  // One level below the temporary folder, so an identifier that climbed out with a single "../"
  // would still land inside outer and turn up in the listing.
  const std::string dir = outer / "saves";
  SaveStore store(dir);
  // The explicit length of 8 keeps the zero byte and what follows it; built from the literal
  // alone, the string would end after "nul".
  const std::string ids[] = {"../evil", "../../tmp/evil", "/tmp/hush-evil-abs",        "..",
                             ".",       "a/../../b",      std::string("nul\0byte", 8), "C:\\x",
                             "~/x"};
  for (const std::string& id : ids) {
    ASSERT_TRUE(store.Store(id, Sample())) << SaveStore::Printable(id);
    TestRecord back;
    EXPECT_TRUE(store.Load(id, back)) << SaveStore::Printable(id);
  }
  // An absolute path would land outside outer, where the listing below cannot see it, so it gets a
  // check of its own.
  EXPECT_FALSE(fs::exists("/tmp/hush-evil-abs"));
  for (const std::string& p : Listing(outer.path())) {
    if (p == dir) continue;
    // rfind with position 0 can match only at the start, which makes it a prefix test. The parent
    // check after it also rules out subfolders made from the slashes of an identifier.
    EXPECT_EQ(p.rfind(dir, 0), 0u) << p << " escaped the save folder";
    EXPECT_EQ(fs::path(p).parent_path(), fs::path(dir)) << p;
  }
  LogCapture log;
  EXPECT_FALSE(store.Store(std::string(300, 'x'), Sample()));
  EXPECT_FALSE(store.Store("", Sample()));
  // One line for each of the two refused identifiers; the capture starts after the loop, so lines
  // from there do not count.
  EXPECT_EQ(log.lines().size(), 2u);
}

// Each case damages or replaces slot 1's header after a good store, then reads it.
struct BadInput {
  const char* name;
  std::function<void(const TempDir& dir, const std::string& file)> damage;
  const char* expect;  // part of the one error line (empty: no line)
  // Reads with: 0 the record's own type, 1 another type, 2 another layout, 3 another password.
  int readAs = 0;
};

// Each row stores the slot just once, so there is no previous version to fall back on and the load
// has to fail. It must then log one error with the identifier and the reason, leave the caller's
// record alone and change nothing on disk.
TEST(SaveStore, DamagedRecordsReadAsAbsentWithOneErrorAndStayUntouched) {
  const std::string id = "Savegame_1/SaveGame";
  const BadInput cases[] = {
      {"last bytes cut off",
       [](const TempDir&, const std::string& f) {
         auto b = ReadBytes(f);
         // What remains is still long enough to be taken for a record, so the expected word is
         // "damaged"; the next row, cut to 8 bytes, is "truncated".
         b.resize(b.size() - 10);
         WriteBytes(f, b);
       },
       "damaged"},
      {"truncated to the magic",
       [](const TempDir&, const std::string& f) {
         auto b = ReadBytes(f);
         b.resize(8);
         WriteBytes(f, b);
       },
       "truncated"},
      {"empty file", [](const TempDir&, const std::string& f) { WriteBytes(f, {}); }, "truncated"},
      {"flipped byte in the sealed body",
       [](const TempDir&, const std::string& f) {
         auto b = ReadBytes(f);
         // Counted from the end, so the position stays in the sealed body whatever the length of
         // the header. XOR with a nonzero value is sure to change the byte.
         b[b.size() - 20] ^= 0x01;
         WriteBytes(f, b);
       },
       "damaged"},
      {"flipped byte in the nonce",
       [](const TempDir&, const std::string& f) {
         auto b = ReadBytes(f);
         // Offset 10 lies just behind the 8 bytes of the magic, so the file is still recognised as
         // a record and fails only when it is opened.
         b[10] ^= 0x80;
         WriteBytes(f, b);
       },
       "damaged"},
      {"flipped byte in the magic",
       [](const TempDir&, const std::string& f) {
         auto b = ReadBytes(f);
         // A single changed bit here gives another message than in the rows above: without its
         // magic the file is not taken for a record at all.
         b[0] ^= 0x20;
         WriteBytes(f, b);
       },
       "not a save record"},
      {"foreign file",
       [](const TempDir&, const std::string& f) {
         const std::string t =
             "{\"_Scene\": \"Level_1\", \"_Stage\": 3, \"_Date\": \"7.3.2021\", \"_Time\": "
             "\"09:05\"}";
         WriteBytes(f, std::vector<uint8_t>(t.begin(), t.end()));
       },
       "not a save record"},
      {"another record's file copied over",
       [](const TempDir& d, const std::string& f) {
         // The copied file is intact, has the same type and content and is sealed by the same
         // store. That it must still read as damaged shows that a record is bound to the
         // identifier it was stored under.
         fs::copy_file(d / "Other.sav", f, fs::copy_options::overwrite_existing);
       },
       "damaged"},
      {"salt file removed",
       [](const TempDir& d, const std::string&) { fs::remove(d / "store.salt"); }, "salt file"},
      {"salt file damaged",
       [](const TempDir& d, const std::string&) {
         WriteBytes(d / "store.salt", {1, 2, 3});
       },
       "salt file"},
      {"salt replaced by another store's",
       [](const TempDir& d, const std::string&) {
         auto b = ReadBytes(d / "store.salt");
         // The length stays right, so the file passes as a salt but leads to another key. The
         // trouble therefore shows up in the record and not as a salt error, unlike the three byte
         // salt above.
         b.back() ^= 0xff;
         WriteBytes(d / "store.salt", b);
       },
       "damaged"},
      {"oversized file",
       [](const TempDir&, const std::string& f) {
         // One byte over the limit, the smallest size that counts as too large.
         std::vector<uint8_t> b(SaveStore::kMaxFileBytes + 1, 'H');
         WriteBytes(f, b);
       },
       "larger than any record"},
      {"a folder in its place",
       [](const TempDir&, const std::string& f) {
         fs::remove(f);
         fs::create_directory(f);
       },
       "cannot be read"},
      {"a named pipe in its place",
       [](const TempDir&, const std::string& f) {
         fs::remove(f);
         // Opening a pipe for reading normally blocks until a writer appears, so a store that
         // opened it like a plain file would hang the test here.
         ASSERT_EQ(mkfifo(f.c_str(), 0600), 0);
       },
       "not a regular file"},
      {"read as another type", [](const TempDir&, const std::string&) {},
       "holds a TestRecord, not a OtherRecord", 1},
      {"read with another layout", [](const TempDir&, const std::string&) {},
       "does not match the TestRecord layout", 2},
      {"read with another password", [](const TempDir&, const std::string&) {}, "another password",
       3},
  };
  for (const BadInput& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    {
      SaveStore writer(dir.path());
      ASSERT_TRUE(writer.Store(id, Sample()));
      // Source for the row that copies Other.sav over the slot.
      ASSERT_TRUE(writer.Store("Other", Sample()));
    }
    const std::string file = dir / "Savegame_1%2FSaveGame.sav";
    c.damage(dir, file);
    const auto before = Listing(dir.path());
    // Rows may have put a folder or a pipe here. Neither has bytes to compare, and reading the
    // pipe would block.
    const auto bytesBefore = fs::is_regular_file(file) ? ReadBytes(file) : std::vector<uint8_t>{};
    const auto saltBefore = ReadBytes(dir / "store.salt");

    LogCapture log;
    SaveStore reader(dir.path(), c.readAs == 3 ? "another password" : SaveKey::BuildPassword());
    bool loaded = true;
    TestRecord untouched;
    // Neither the default 0 nor the stored -42, so a load that fails halfway through filling the
    // record would show.
    untouched.count = 99;
    if (c.readAs == 1) {
      OtherRecord o;
      loaded = reader.Load(id, o);
    } else if (c.readAs == 2) {
      ShortRecord s;
      s.count = 99;
      loaded = reader.Load(id, s);
      EXPECT_EQ(s.count, 99);
    } else {
      loaded = reader.Load(id, untouched);
    }
    EXPECT_FALSE(loaded);
    EXPECT_EQ(untouched.count, 99) << "a failed load must leave the record as it was";
    // An assertion rather than an expectation, because the checks below index the first line.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.lines()[0].text.find("\"Savegame_1/SaveGame\""), std::string::npos)
        << log.lines()[0].text;
    EXPECT_NE(log.lines()[0].text.find(c.expect), std::string::npos) << log.lines()[0].text;
    // Reading wrote nothing.
    EXPECT_EQ(Listing(dir.path()), before);
    if (fs::is_regular_file(file)) {
      EXPECT_EQ(ReadBytes(file), bytesBefore);
    }
    EXPECT_EQ(ReadBytes(dir / "store.salt"), saltBefore);
  }
}

// None of the three folder levels exists. Loading and deleting must treat that as nothing saved
// yet, and the first store has to create the whole chain.
TEST(SaveStore, MissingFolderReadsAsEmptyAndIsCreatedByTheFirstStore) {
  TempDir outer;
  const std::string dir = outer / "not/yet/there";
  SaveStore store(dir);
  LogCapture log;
  TestRecord r;
  EXPECT_FALSE(store.Exists("Settings"));
  EXPECT_FALSE(store.Load("Settings", r));
  EXPECT_TRUE(store.Delete("Settings"));
  EXPECT_TRUE(log.lines().empty()) << "nothing saved yet is not an error";
  EXPECT_FALSE(fs::exists(dir)) << "reading must not create the folder";
  ASSERT_TRUE(store.Store("Settings", Sample()));
  EXPECT_TRUE(store.Load("Settings", r));
}

TEST(SaveStore, UnwritableFolderFailsTheStoreAndKeepsTheOldRecord) {
  struct Case {
    const char* name;
    std::function<std::string(const TempDir&)> prepare;  // returns the store folder
  } cases[] = {
      {"folder is a file",
       [](const TempDir& d) {
         // A plain file stands where a parent folder is needed, so the folder cannot be created,
         // not even by root.
         WriteBytes(d / "file", {1});
         return d / "file/saves";
       }},
      {"read-only folder",
       [](const TempDir& d) {
         const std::string saves = d / "saves";
         SaveStore first(saves);
         EXPECT_TRUE(first.Store("Savegame_1/SaveGame", Sample()));
         // Without further options the call replaces the whole mode: write permission goes, while
         // read and search stay, so the old record can still be opened.
         fs::permissions(saves, fs::perms::owner_read | fs::perms::owner_exec);
         return saves;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string saves = c.prepare(dir);
    if (std::string(c.name) == "read-only folder" && access(saves.c_str(), W_OK) == 0) {
      // Root writes through permission bits; the "folder is a file" row still covers failing.
      continue;
    }
    SaveStore store(saves);
    LogCapture log;
    TestRecord changed = Sample();
    changed.count = 1234;
    EXPECT_FALSE(store.Store("Savegame_1/SaveGame", changed));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.lines()[0].text.find("\"Savegame_1/SaveGame\""), std::string::npos);
    TestRecord back;
    // With "folder is a file" there is no record to load. In the read-only folder a successful
    // load must give the old count of -42 and not 1234.
    if (store.Load("Savegame_1/SaveGame", back)) {
      EXPECT_EQ(back.count, -42);
    }
  }
}

// Both records share the prefix "Savegame_2/", so the test also shows that Delete goes by the
// whole identifier and leaves the rest of the slot alone.
TEST(SaveStore, DeleteRemovesOnlyTheRecordAndAbsentIsHarmless) {
  TempDir dir;
  SaveStore store(dir.path());
  ASSERT_TRUE(store.Store("Savegame_2/Player", Sample()));
  ASSERT_TRUE(store.Store("Savegame_2/SaveGame", Sample()));
  const auto before = Listing(dir.path());
  LogCapture log;
  EXPECT_TRUE(store.Delete("Savegame_2/Doors"));
  EXPECT_EQ(Listing(dir.path()), before);
  EXPECT_TRUE(store.Delete("Savegame_2/Player"));
  EXPECT_FALSE(store.Exists("Savegame_2/Player"));
  EXPECT_TRUE(store.Exists("Savegame_2/SaveGame"));
  EXPECT_TRUE(log.lines().empty());
}

// A writer killed at any moment leaves either the old record or the new one.
TEST(SaveStore, KillDuringWriteLeavesTheOldOrTheNewRecord) {
  TempDir dir;
  BigRecord rec;
  rec.fill.assign(60000, 'a');
  {
    SaveStore store(dir.path());
    ASSERT_TRUE(store.Store("Savegame_1/SaveGame", rec));  // also derives the key in this process
  }
  // A fixed seed gives the same series of delays on each run; where in a write the kill lands
  // still depends on the machine.
  std::mt19937 rng(7);
  int killedMidway = 0;
  for (int round = 0; round < 25; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child stays in its endless loop until SIGKILL ends it. It must not get out: it would
    // return into the test runner and go on with the tests as a second process.
    if (child == 0) {
      log::SetConsole(false);
      SaveStore store(dir.path());
      BigRecord r;
      for (int g = 1;; ++g) {
        r.generation = g;
        r.fill.assign(60000, static_cast<char>('a' + g % 26));
        store.Store("Savegame_1/SaveGame", r);
      }
    }
    // Waits 500 to 20499 microseconds, so the kills fall at varied points of the child's start and
    // of its writes.
    std::this_thread::sleep_for(std::chrono::microseconds(500 + rng() % 20000));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Adds one for a child ended by a signal. The total of 25 shows that none of them exited by
    // itself before the kill.
    killedMidway += WIFSIGNALED(status);

    SaveStore reader(dir.path());
    BigRecord back;
    LogCapture log;
    ASSERT_TRUE(reader.Load("Savegame_1/SaveGame", back)) << "round " << round;
    // Both fields must come from the same write: generation 27 calls for 60000 times 'b', since 27
    // % 26 is 1. The record stored before the loop fits as well, with generation 0 and 'a'.
    EXPECT_EQ(back.fill, std::string(60000, static_cast<char>('a' + back.generation % 26)));
    // Falling back to the previous version would log a warning, so an empty log means the current
    // file itself was whole.
    EXPECT_TRUE(log.lines().empty());
  }
  EXPECT_EQ(killedMidway, 25);
  // Temporaries of killed writes never become records, and the next store clears them away.
  ASSERT_TRUE(SaveStore(dir.path()).Store("Savegame_1/SaveGame", rec));
  std::set<std::string> names;
  for (const auto& p : Listing(dir.path())) names.insert(fs::path(p).filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"store.salt", "store.lock", "Savegame_1%2FSaveGame.sav",
                                          "Savegame_1%2FSaveGame.prev.sav"}));
}

// Root reads and writes through permission bits, so rows that block a file by its mode prove
// nothing there and are skipped.
bool RunsAsRoot() {
  return geteuid() == 0;
}

// Every regular file of the folder with its bytes, to show that nothing was written.
std::map<std::string, std::vector<uint8_t>> Snapshot(const std::string& dir) {
  std::map<std::string, std::vector<uint8_t>> out;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(dir, ec)) {
    // A link to itself cannot be resolved, and fileEc keeps that from throwing. Such entries and
    // files without read permission are left out, so a test that has to see them still in place
    // compares Listing as well.
    std::error_code fileEc;
    if (e.is_regular_file(fileEc) && access(e.path().c_str(), R_OK) == 0)
      out[e.path().filename().string()] = ReadBytes(e.path().string());
  }
  return out;
}

// Contents of the files set aside, without their names. Directory order is not fixed, so the
// result is sorted, and the expected list has to be sorted the same way before comparing.
std::vector<std::vector<uint8_t>> KeptAside(const std::string& dir) {
  std::vector<std::vector<uint8_t>> out;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".damaged") out.push_back(ReadBytes(e.path().string()));
  std::sort(out.begin(), out.end());
  return out;
}

using FileDamage = std::function<void(const TempDir& dir, const std::string& file)>;

// Needs a file of at least 20 bytes, since the unsigned subtraction would wrap around on a shorter
// one.
void FlipByte(const TempDir&, const std::string& f) {
  auto b = ReadBytes(f);
  b[b.size() - 20] ^= 0x01;
  WriteBytes(f, b);
}
void CutShort(const TempDir&, const std::string& f) {
  auto b = ReadBytes(f);
  b.resize(b.size() / 2);
  WriteBytes(f, b);
}
void MakeForeign(const TempDir&, const std::string& f) {
  const std::string t = "{\"_Scene\": \"Level_1\", \"_Stage\": 3}";
  WriteBytes(f, std::vector<uint8_t>(t.begin(), t.end()));
}
// Needs a record stored as "Other" beforehand. The file it puts in place is intact but belongs to
// another identifier.
void CopyOther(const TempDir& d, const std::string& f) {
  fs::copy_file(d / "Other.sav", f, fs::copy_options::overwrite_existing);
}

// The count tells which of several stores a loaded record came from; the other fields are those of
// Sample().
TestRecord Numbered(int count) {
  TestRecord r = Sample();
  r.count = count;
  return r;
}

// Two good stores (count 1, then 2), then damage to the current and maybe the previous version.
TEST(SaveStore, ADamagedVersionFallsBackToTheOtherAndIsKeptAsideBeforeAnythingReplacesIt) {
  const std::string id = "Savegame_1/SaveGame";
  const struct Row {
    const char* name;
    FileDamage current;
    FileDamage previous;  // empty: the previous version stays good
  } rows[] = {
      {"current flipped", FlipByte, {}},
      {"current cut short", CutShort, {}},
      {"current replaced by a foreign file", MakeForeign, {}},
      {"current is another record's file", CopyOther, {}},
      {"both flipped", FlipByte, FlipByte},
      {"current cut short, previous foreign", CutShort, MakeForeign},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TempDir dir;
    {
      SaveStore writer(dir.path());
      ASSERT_TRUE(writer.Store(id, Numbered(1)));
      ASSERT_TRUE(writer.Store(id, Numbered(2)));
      ASSERT_TRUE(writer.Store("Other", Numbered(5)));
    }
    const std::string current = dir / "Savegame_1%2FSaveGame.sav";
    const std::string previous = dir / "Savegame_1%2FSaveGame.prev.sav";
    r.current(dir, current);
    if (r.previous) r.previous(dir, previous);
    // Read after the damage: these are the exact bytes that have to reappear in the .damaged
    // files.
    std::vector<std::vector<uint8_t>> damaged = {ReadBytes(current)};
    if (r.previous) damaged.push_back(ReadBytes(previous));
    std::sort(damaged.begin(), damaged.end());
    const auto before = Snapshot(dir.path());

    SaveStore store(dir.path());
    {
      LogCapture log;
      TestRecord back = Numbered(99);
      const bool loaded = store.Load(id, back);
      // With one good version the load succeeds through the previous one, giving count 1 and a
      // warning. With both damaged it fails, the count stays at 99 and the line is an error.
      EXPECT_EQ(loaded, !r.previous);
      EXPECT_EQ(back.count, r.previous ? 99 : 1);
      ASSERT_EQ(log.lines().size(), 1u);
      const LogLine& line = log.lines()[0];
      EXPECT_EQ(line.level, r.previous ? LogLevel::Error : LogLevel::Warning);
      EXPECT_NE(line.text.find("\"Savegame_1/SaveGame\""), std::string::npos) << line.text;
      EXPECT_NE(line.text.find(r.previous ? "reading it as absent" : "using its previous version"),
                std::string::npos)
          << line.text;
      EXPECT_EQ(Snapshot(dir.path()), before) << "reading writes nothing";
    }
    {
      // The next store keeps every damaged file aside, byte for byte, and says where.
      LogCapture log;
      // The first write since the damage. Loading above left the broken files where they were, so
      // it falls to this store to move them out of the way.
      ASSERT_TRUE(store.Store(id, Numbered(3)));
      EXPECT_EQ(KeptAside(dir.path()), damaged);
      for (const LogLine& line : log.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
      int named = 0;
      for (auto& e : fs::directory_iterator(dir.path()))
        if (e.path().extension() == ".damaged") named += log.Contains(e.path().string());
      // Each file set aside must appear in the log with its full path, so that a user can find it.
      EXPECT_EQ(named, static_cast<int>(damaged.size()));
    }
    TestRecord back;
    ASSERT_TRUE(store.Load(id, back));
    EXPECT_EQ(back.count, 3);
    // The good previous version is still the one before; a damaged one has left its place.
    TestRecord older;
    // The broken current file, once count 2, must not push out the good previous version: after
    // storing 3 the previous one still holds 1. With both damaged, its place is empty and reads as
    // missing, not as damaged.
    const SaveCopyRead prev = store.LoadCopy(id, SaveCopy::Previous, older);
    if (r.previous) {
      EXPECT_EQ(prev.status, SaveReadStatus::Missing);
    } else {
      ASSERT_TRUE(prev.ok());
      EXPECT_EQ(older.count, 1);
    }
  }
}

// Something in a record file's place that cannot be opened may hide an intact record.
TEST(SaveStore, AFileThatCannotBeOpenedIsNeverWrittenOver) {
  const std::string id = "Savegame_1/SaveGame";
  const auto folder = [](const std::string& f) {
    fs::remove(f);
    fs::create_directory(f);
  };
  const auto pipe = [](const std::string& f) {
    fs::remove(f);
    ASSERT_EQ(mkfifo(f.c_str(), 0600), 0);
  };
  // The link's target is its own file name, resolved in its own folder, so following it goes round
  // in a circle and opening fails.
  const auto loop = [](const std::string& f) {
    fs::remove(f);
    fs::create_symlink(fs::path(f).filename(), f);
  };
  const auto unreadable = [](const std::string& f) { fs::permissions(f, fs::perms::none); };
  const struct Row {
    const char* name;
    bool previous;  // the previous version is blocked, not the current one
    std::function<void(const std::string&)> block;
    // "Is a directory", "symbolic links" and "Permission denied" are parts of the system's own
    // error texts in English, so these rows depend on the platform's wording.
    const char* reason;
    bool needsNonRoot = false;
  } rows[] = {
      {"current is a folder", false, folder, "Is a directory"},
      {"current is a named pipe", false, pipe, "not a regular file"},
      {"current is a link to itself", false, loop, "symbolic links"},
      {"current cannot be read", false, unreadable, "Permission denied", true},
      {"previous is a folder", true, folder, "Is a directory"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    if (r.needsNonRoot && RunsAsRoot()) continue;  // root reads through permission bits
    TempDir dir;
    {
      SaveStore writer(dir.path());
      ASSERT_TRUE(writer.Store(id, Numbered(1)));
      ASSERT_TRUE(writer.Store(id, Numbered(2)));
    }
    r.block(dir / (r.previous ? "Savegame_1%2FSaveGame.prev.sav" : "Savegame_1%2FSaveGame.sav"));
    const auto before = Snapshot(dir.path());
    // Snapshot holds only regular files it can read; the listing also shows that the blocking
    // entry itself is still there.
    const auto names = Listing(dir.path());

    SaveStore store(dir.path());
    {
      LogCapture log;
      // Refused although the other version is good. Storing would have to replace or move
      // something whose content is unknown.
      EXPECT_FALSE(store.Store(id, Numbered(3)));
      ASSERT_EQ(log.lines().size(), 1u);
      const std::string& text = log.lines()[0].text;
      EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
      EXPECT_NE(text.find("\"Savegame_1/SaveGame\""), std::string::npos) << text;
      EXPECT_NE(text.find(r.reason), std::string::npos) << text;
      EXPECT_NE(text.find("leaving it as it is"), std::string::npos) << text;
    }
    EXPECT_EQ(Snapshot(dir.path()), before);
    EXPECT_EQ(Listing(dir.path()), names);
    // Reading still finds the good version beside it.
    TestRecord back;
    LogCapture log;
    ASSERT_TRUE(store.Load(id, back));
    EXPECT_EQ(back.count, r.previous ? 2 : 1);
    // With the current version blocked, the load falls back to count 1 and says so in one line.
    // With the previous one blocked, it reads count 2 and logs nothing.
    EXPECT_EQ(log.lines().size(), r.previous ? 0u : 1u);
  }
}

// Records open only with the key derived from their salt. A store that answered an unreadable salt
// by making a new one would cut off all earlier records, so it has to refuse.
TEST(SaveStore, ASaltThatCannotBeReadStopsSavingAndIsNeverReplaced) {
  const std::string id = "Savegame_1/SaveGame";
  const struct Row {
    const char* name;
    std::function<void(const std::string&)> block;
    const char* reason;
    bool needsNonRoot = false;
  } rows[] = {
      {"a folder", [](const std::string& f) { fs::create_directory(f); }, "Is a directory"},
      {"a named pipe", [](const std::string& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); },
       "not a regular file"},
      {"damaged",
       [](const std::string& f) {
         WriteBytes(f, {'H', 'U', 'S', 'H'});
       },
       "is damaged"},
      {"not readable",
       [](const std::string& f) {
         // Written at the full length of 24 bytes first, because once the permissions are gone an
         // ordinary user can no longer open the file to fill it.
         WriteBytes(f, std::vector<uint8_t>(24, 0));
         fs::permissions(f, fs::perms::none);
       },
       "Permission denied", true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    if (r.needsNonRoot && RunsAsRoot()) continue;
    TempDir dir;
    {
      SaveStore writer(dir.path());
      ASSERT_TRUE(writer.Store(id, Numbered(1)));
      ASSERT_TRUE(writer.Store(id, Numbered(2)));
    }
    const std::string salt = dir / "store.salt";
    // Kept in memory to put the original salt back at the end of the row.
    const auto saltBytes = ReadBytes(salt);
    fs::remove(salt);
    r.block(salt);
    auto records = Snapshot(dir.path());
    // The row itself has replaced the salt, so the entry is left out of both snapshots and checked
    // separately.
    records.erase("store.salt");

    {
      SaveStore store(dir.path());
      LogCapture log;
      EXPECT_FALSE(store.Store(id, Numbered(3)));
      EXPECT_FALSE(store.Store("Settings", Numbered(3)));
      ASSERT_EQ(log.lines().size(), 2u) << "one line per refused store";
      for (const LogLine& line : log.lines()) {
        EXPECT_EQ(line.level, LogLevel::Error);
        EXPECT_NE(line.text.find(salt), std::string::npos) << line.text;
        EXPECT_NE(line.text.find(r.reason), std::string::npos) << line.text;
      }
      TestRecord back;
      EXPECT_FALSE(store.Load(id, back));
      auto after = Snapshot(dir.path());
      after.erase("store.salt");
      EXPECT_EQ(after, records) << "no record was written or moved";
      EXPECT_FALSE(fs::is_regular_file(salt) && ReadBytes(salt) == saltBytes);
      // Looks at the entry without opening it, so it works for a folder, a pipe and an unreadable
      // file alike.
      EXPECT_TRUE(fs::exists(fs::symlink_status(salt))) << "the salt stays where it was";
    }
    // Once the salt reads again, every record is there as it was.
    fs::permissions(salt, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(salt);
    WriteBytes(salt, saltBytes);
    SaveStore store(dir.path());
    TestRecord back;
    ASSERT_TRUE(store.Load(id, back));
    // Count 2, not 3: the refused stores left the records as they were, and the original salt
    // opens them again.
    EXPECT_EQ(back.count, 2);
  }
}

TEST(SaveStore, TemporariesOfKilledWritesAreClearedUnlessAnotherWriterIsAtWork) {
  TempDir dir;
  ASSERT_TRUE(SaveStore(dir.path()).Store("Settings", Sample()));
  const std::string fresh = dir / "Settings.sav.0123456789abcdef.tmp";
  const std::string old = dir / "Settings.sav.fedcba9876543210.tmp";
  WriteBytes(fresh, {1, 2, 3});
  WriteBytes(old, {4, 5, 6});
  // Sets the file's age to five minutes. An old temporary must go even while another writer holds
  // the folder; the fresh one may go only once the lock is free.
  fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::minutes(5));
  {
    // Another writer holds the folder: its temporary may be a write in progress.
    const int fd = ::open((dir / "store.lock").c_str(), O_RDWR | O_CLOEXEC);
    // Opened without O_CREAT, so this also relies on the first store having left store.lock
    // behind.
    ASSERT_GE(fd, 0);
    // A flock lock belongs to the open file, so it also shuts out a second open of store.lock in
    // this same process; an fcntl record lock would not.
    ASSERT_EQ(flock(fd, LOCK_EX), 0);
    // Has to succeed while the lock is still held here; a store that waited for it without end
    // would hang the test.
    ASSERT_TRUE(SaveStore(dir.path()).Store("Settings", Sample()));
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_FALSE(fs::exists(old));
    ::close(fd);
  }
  ASSERT_TRUE(SaveStore(dir.path()).Store("Settings", Sample()));
  EXPECT_FALSE(fs::exists(fresh));
}

}  // namespace
}  // namespace hush
