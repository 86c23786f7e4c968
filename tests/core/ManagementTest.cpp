/*
 * Drives a level's manager through GameWorld: a test builds a scene from JSON snippets, loads it,
 * steps frames and then checks the manager, settings, player, log and save files. The stage choice
 * and the save or load that goes with it are observed after the first Frames call, so slots are
 * filled before Load, and player state is changed between Load and Frames. The log capture
 * likewise has to exist before the step whose lines are checked. The later tests damage, replace
 * or hand-seal the files of slot 2 and continue it through ContinueSlot2, telling saves apart by
 * the number that HeaderOf and PlayerOf put into stage and hit points.
 */
#include <gtest/gtest.h>

#include <sodium.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>

#include "GameWorld.h"
#include "SaveFiles.h"
#include "core/Management.h"
#include "core/SaveSlots.h"
#include "core/SaveTypeGame.h"
#include "core/SaveTypePlayer.h"
#include "core/SaveTypeSettings.h"
#include "core/Settings.h"
#include "core/Stages.h"
#include "platform/save/SaveSerializer.h"
#include "platform/scene/TimedEvent.h"
#include "platform/vr/VrRuntime.h"
#include "player/Player.h"

namespace hush::test {
namespace {

Management* Manager(GameWorld& w) {
  return w.Get<Management>("/Management");
}

// The scene has no settings object, which puts the manager in developer mode. The authored stage
// still starts, but no control mode is set: the interactions stay at 0, a value no row of
// ControlSetUpFollowsTheFlags expects.
TEST(Management, WithoutSettingsRunsInDeveloperModeAndSavesNothing) {
  GameWorld w;
  LogCapture log;
  ASSERT_TRUE(w.Load(SceneJson("Level_2", {ManagementJson(1, true), PlayerJson()})));
  w.Frames(2);
  EXPECT_TRUE(log.Has("DevMode"));
  EXPECT_TRUE(Manager(w)->DevMode_);
  EXPECT_EQ(w.Get<FakeInteractions>("/Player/Interactions")->mode, 0);
  EXPECT_TRUE(log.Has("Go To Stage 1"));
  EXPECT_FALSE(log.Has("Saved!"));
  // Slot 1 is the one to look at, because it is the slot used when the scene names none, as
  // AFailedStoreIsNotReportedAsSaved shows.
  EXPECT_FALSE(w->System<SaveSerializer>().Exists("Savegame_1/SaveGame"));
}

// Which stage a level starts with: fresh, carried over, continued, or none.
TEST(Management, FirstStageChoice) {
  // With a loadable level and no continue request, a finished stage carries over as actStage + 1:
  // 4 gives 5 although 2 is authored. If the level is not loadable, the authored 2 stands. A
  // continue request takes the stage from the header instead, here 3, provided the header's scene
  // is the one being loaded; otherwise the authored stage is the fallback.
  struct Row {
    const char* name;
    int authored;
    bool loadable;
    int actStage;
    bool loadNext;
    const char* headerScene;  // stored in slot 2 when set
    int expectStage;          // Management.Stage afterwards
    const char* expectLog;    // a line that must appear ("" for none)
    bool expectRestoredHp;
  } rows[] = {
      {"new game", 1, true, 0, false, nullptr, 1, "Go To Stage 1", false},
      {"carried over from a finished scene", 2, true, 4, false, nullptr, 5, "Go To Stage 5", false},
      {"carried over into a level that does not load", 2, false, 4, false, nullptr, 2,
       "Go To Stage 2", false},
      {"continued in the stored scene", 1, true, 0, true, "Level_2", 3, "Loaded!", true},
      {"continued with a header of another scene", 1, true, 0, true, "Level_1", 1,
       "Cant load Savegame, wrong scene. Savegame is Scene:Level_1", false},
      {"a level that starts no stage", 0, true, 0, true, "Level_2", 0, "", false},
      {"continued but the header is gone", 1, true, 0, true, nullptr, 1,
       "Savegame could not be read; starting the level fresh", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    GameWorld w;
    // Rows without a header scene leave slot 2 empty, which is what makes the last row a continue
    // request with nothing to read. The stored 3 and the 2 hit points differ from every authored
    // stage and from the fresh player's 4, so a restored value cannot pass for a default.
    if (r.headerScene) {
      SaveSerializer& saves = w->System<SaveSerializer>();
      ASSERT_TRUE(
          saves.Store("Savegame_2/SaveGame", SaveTypeGame{"1.1.2021", "01:00", r.headerScene, 3}));
      ASSERT_TRUE(saves.Store("Savegame_2/Player", SaveTypePlayer{Vec3(5, 0, 5), {}, {}, 2, 0}));
    }
    const std::string fields =
        ", \"_SavegameSlot\": 2, \"actStage\": " + std::to_string(r.actStage) +
        ", \"loadNextStage\": " + (r.loadNext ? "true" : "false");
    LogCapture log;
    ASSERT_TRUE(w.Load(SceneJson(
        "Level_2", {SettingsJson(fields), ManagementJson(r.authored, r.loadable), PlayerJson()})));
    w.Frames(1);
    Management* m = Manager(w);
    EXPECT_FALSE(m->DevMode_);
    EXPECT_EQ(m->Stage, r.expectStage);
    // Tests the first character, so a row with an empty string skips the check.
    if (*r.expectLog) {
      EXPECT_TRUE(log.Has(r.expectLog)) << r.expectLog;
    }
    if (r.authored <= 0) {
      EXPECT_FALSE(log.Contains("Go To Stage"));
    }
    // A continue request is used up by any level that starts a stage, even when the load is
    // refused: the rows with a wrong scene and with no header also expect false here.
    Settings* s = Settings::Instance(w.engine());
    // A level without a stage stops before the slot is looked at.
    EXPECT_EQ(s->loadNextStage, r.loadNext && r.authored <= 0);
    // The settings follow the stage that was started. The wrong-scene row and the row without a
    // stage are excluded, so nothing is asserted about actStage for them.
    if (r.expectStage > 0 && std::string(r.expectLog).find("wrong scene") == std::string::npos) {
      EXPECT_EQ(s->actStage, r.expectStage);
    }
    EXPECT_EQ(w.Get<Player>("/Player")->HP, r.expectRestoredHp ? 2 : 4);
    // The stored position is not applied: the stage places the player.
    EXPECT_EQ(w.Find("/Player")->transform().position(), Vec3(0, 1, 0));
  }
}

// The player is moved, turned and hurt after Load but before the first frame, so the record must
// hold these live values and not the ones the scene was built with.
TEST(Management, StageOneSavesTheSlotWithTheHeaderAndThePlayer) {
  GameWorld w;
  LogCapture log;
  ASSERT_TRUE(w.Load(SceneJson("Level_2", {SettingsJson(", \"_SavegameSlot\": 3, \"actStage\": 0"),
                                           ManagementJson(1, true), PlayerJson()})));
  GameObject* player = w.Find("/Player");
  player->transform().SetPosition(Vec3(2, 1, -3));
  w.Find("/Player/Body")->transform().SetLocalEulerAngles(Vec3(0, 45, 0));
  w.Find("/Player/Body/Head")->transform().SetLocalEulerAngles(Vec3(20, 0, 0));
  w.Get<Player>("/Player")->HP = 3;
  w.Frames(1);
  EXPECT_TRUE(log.Has("Saved!"));
  SaveSerializer& saves = w->System<SaveSerializer>();
  SaveTypeGame header;
  ASSERT_TRUE(saves.Load("Savegame_3/SaveGame", header));
  EXPECT_EQ(header.Scene_, "Level_2");
  EXPECT_EQ(header.Stage_, 1);
  const std::tm now = SaveSlots::Now();
  EXPECT_EQ(header.Date_, SaveSlots::FormatDate(now));
  // Only the length of the "hh:mm" text is compared, because the minute can turn between the save
  // and this check.
  EXPECT_EQ(header.Time_.size(), 5u);
  SaveTypePlayer pr;
  ASSERT_TRUE(saves.Load("Savegame_3/Player", pr));
  EXPECT_EQ(pr.HP, 3);
  EXPECT_EQ(pr.Ammunition, 0);
  EXPECT_NEAR(pr.PlayerPosition_.x, 2, 1e-4);
  EXPECT_NEAR(pr.PlayerPosition_.z, -3, 1e-4);
  EXPECT_NEAR(pr.BodyRotation_.y, 45, 1e-3);
  EXPECT_NEAR(pr.HeadRotation_.x, 20, 1e-3);
  // The head was given a local yaw of 0 and its parent body 45, so a stored yaw of 45 shows that
  // the head's rotation is recorded with the body's included, not as a local angle.
  EXPECT_NEAR(pr.HeadRotation_.y, 45, 1e-3);
}

TEST(Management, AFailedStoreIsNotReportedAsSaved) {
  GameWorld w;
  // The data folder is a file: nothing can be written.
  std::filesystem::remove_all(w.dataDir());
  // A regular file at the folder's path makes every write below it fail, even for root, whom
  // permission bits would not stop.
  std::ofstream(w.dataDir()) << "x";
  LogCapture log;
  ASSERT_TRUE(w.Load(SceneJson(
      "Level_2", {SettingsJson(", \"actStage\": 0"), ManagementJson(1, true), PlayerJson()})));
  w.Frames(1);
  EXPECT_FALSE(log.Has("Saved!"));
  // The error names the player record because a save writes it before the header.
  EXPECT_TRUE(log.Contains("Cannot save \"Savegame_1/Player\""));
  EXPECT_TRUE(log.Has("Go To Stage 1")) << "the game goes on";
  std::filesystem::remove(w.dataDir());
}

TEST(Management, StageRequestsUpdateTheStageAndTheSettings) {
  GameWorld w;
  ASSERT_TRUE(w.Load(SceneJson(
      "Level_2", {SettingsJson(", \"actStage\": 0"), ManagementJson(1, false), PlayerJson()})));
  w.Frames(1);
  Management* m = Manager(w);
  Settings* s = Settings::Instance(w.engine());
  // Capturing starts after the first frame, so the lines checked below come from the explicit
  // requests and not from the level's own start.
  LogCapture log;
  m->GoToStage(5);
  EXPECT_EQ(m->Stage, 5);
  EXPECT_EQ(s->actStage, 5);
  EXPECT_TRUE(log.Has("Go To Stage 5"));
  m->GoToNextStage();
  EXPECT_EQ(m->Stage, 6);
  EXPECT_EQ(s->actStage, 6);
  // Zero and negative requests are stored in Stage, hence the -3 at the end, but they start
  // nothing and so log no "Go To Stage" line.
  m->GoToStage(0);
  m->GoToStage(-3);
  EXPECT_FALSE(log.Has("Go To Stage 0"));
  EXPECT_FALSE(log.Has("Go To Stage -3"));
  EXPECT_EQ(m->Stage, -3);
}

// Stage numbers and counters at the end of int are held there or refused, never wrapped.
TEST(Management, CountersAtTheEndOfIntDoNotWrap) {
  constexpr int kMax = std::numeric_limits<int>::max();
  GameWorld w;
  LogCapture log;
  // Carrying on from actStage 2147483647 would need a stage one past the end of int, so the
  // authored 1 is used. The timer's count begins at 2147483646: one firing brings it to the limit,
  // and any later one must leave it there.
  ASSERT_TRUE(w.Load(
      SceneJson("Level_2", {SettingsJson(", \"actStage\": 2147483647"), ManagementJson(1, true),
                            PlayerJson(), R"({"name": "Tick", "components": [{"type": "TimedEvent",
                      "delay": 0, "repeat": true, "interval": 0.02, "fired": 2147483646}]})"})));
  w.Frames(3);
  Management* m = Manager(w);
  EXPECT_EQ(m->Stage, 1) << "a stage that large is no stage to carry on from";
  m->GoToStage(kMax);
  m->GoToNextStage();
  EXPECT_EQ(m->Stage, kMax);
  EXPECT_TRUE(log.Has("Management: stage 2147483647 is the last there can be; no next stage"));
  EXPECT_EQ(w.Get<TimedEvent>("/Tick")->fired, kMax);

  auto* stages = w.Get<Stages>("/Management");
  // The counter is put at its limit by hand, so whatever the hit adds must leave it unchanged.
  stages->Attempt_ = kMax;
  w.Get<Player>("/Player")->GetHitSlendra();
  w.Frames(1);
  EXPECT_EQ(stages->Attempt_, kMax);
}

// The rows mirror the ControlMode table: no flag is the touchscreen (1), useVR alone gaze (2),
// with useVRTouch touch (3), with useController gamepad (4), and OculusVR its own mode (5). A
// controller without VR has no mode and gives -1. The authored stage is 0, so no stage or save
// takes part.
TEST(Management, ControlSetUpFollowsTheFlags) {
  struct Row {
    const char* flags;
    int inputMode;
    bool vrRunning;
  } rows[] = {
      {"", 1, false},
      {", \"useVR\": true", 2, true},
      {", \"useVR\": true, \"useVRTouch\": true", 3, true},
      {", \"useVR\": true, \"useController\": true", 4, true},
      {", \"OculusVR\": true", 5, true},
      {", \"useController\": true", -1, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.flags);
    GameWorld w;
    ASSERT_TRUE(w.Load(
        SceneJson("Level_2", {SettingsJson(r.flags), ManagementJson(0, false), PlayerJson()})));
    w.Frames(3);
    EXPECT_EQ(w.Get<FakeInteractions>("/Player/Interactions")->mode, r.inputMode);
    EXPECT_EQ(w->System<VrRuntime>().subsystemsRunning(), r.vrRunning);
  }
}

// A scene that asks to continue slot 2. The authored stage 1 is the fallback, so a manager at
// stage 1 with a player at 4 hit points means that the slot was not restored.
std::string ContinueSlot2() {
  return SceneJson(
      "Level_2", {SettingsJson(", \"_SavegameSlot\": 2, \"actStage\": 0, \"loadNextStage\": true"),
                  ManagementJson(1, true), PlayerJson()});
}

// Slot 2 holds save 2 (stage 2, 2 hit points) and then save 3 (stage 3, 3 hit points) when the
// row damages it; then the game continues slot 2.
TEST(Management, ADamagedOrUnreadableSlotLosesNothing) {
  // The slash of a record's identifier appears as %2F in its file name, and the ".prev.sav" file
  // holds the version before the current one.
  const std::string header = "Savegame_2%2FSaveGame.sav";
  const std::string headerPrev = "Savegame_2%2FSaveGame.prev.sav";
  const struct Row {
    const char* name;
    std::function<void(const std::string& dir)> damage;
    int stage;  // the stage the level runs
    int hp;
    bool saved;       // stage 1 saved the fresh start
    const char* log;  // part of a line that must appear
    bool untouched;   // no file of the folder changed
    bool needsNonRoot = false;
  } rows[] = {
      {"header flipped: continues from the previous save",
       [&](const std::string& d) { Flip(d + "/" + header); }, 2, 2, false,
       "Savegame slot 2: continuing from the previous save (\"Savegame_2/SaveGame\" is damaged",
       true},
      {"both headers damaged: starts afresh, the damaged files kept aside",
       [&](const std::string& d) {
         // With neither header usable there is no save to continue from, so the level starts
         // afresh and stage 1 is saved. The rows below, where something cannot be read, expect no
         // save, since writing could destroy a slot that is still good.
         Flip(d + "/" + header);
         Flip(d + "/" + headerPrev);
       },
       1, 4, true, "kept it as", false},
      {"salt is a folder: nothing lost",
       [](const std::string& d) { MakeFolder(d + "/store.salt"); }, 1, 4, false,
       "store.salt cannot be read (Is a directory)", true},
      {"salt damaged: nothing lost",
       [](const std::string& d) { std::ofstream(d + "/store.salt") << "HUSH"; }, 1, 4, false,
       "store.salt is damaged", true},
      {"header is a folder: the slot is left as it is",
       [&](const std::string& d) { MakeFolder(d + "/" + header); }, 1, 4, false,
       "Savegame slot 2 cannot be read and is left as it is", true},
      {"header cannot be read: the slot is left as it is",
       [&](const std::string& d) {
         std::filesystem::permissions(d + "/" + header, std::filesystem::perms::none);
       },
       1, 4, false, "Permission denied", true, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    if (r.needsNonRoot && geteuid() == 0) continue;  // root reads through permission bits
    GameWorld w;
    const std::string dir = w.dataDir();
    {
      SaveStore writer(dir);
      // The order matters: writing save 3 turns save 2 into the previous one, which is why the
      // flipped-header row expects stage 2 and 2 hit points.
      ASSERT_TRUE(SaveSlots::Write(writer, 2, HeaderOf(2), PlayerOf(2)));
      ASSERT_TRUE(SaveSlots::Write(writer, 2, HeaderOf(3), PlayerOf(3)));
    }
    // Two snapshots: this one, from before the damage, supplies the bytes for the repair, and the
    // one after the damage is the state the game must leave alone. FilesOf lists regular files
    // only, so a record replaced by a folder is absent from the second.
    const auto good = FilesOf(dir);
    r.damage(dir);
    const auto before = FilesOf(dir);

    LogCapture log;
    ASSERT_TRUE(w.Load(ContinueSlot2()));
    w.Frames(1);
    EXPECT_EQ(Manager(w)->Stage, r.stage);
    EXPECT_EQ(w.Get<Player>("/Player")->HP, r.hp);
    EXPECT_EQ(log.Has("Saved!"), r.saved);
    EXPECT_TRUE(log.Contains(r.log)) << r.log;
    const SaveStore& saves = w->System<SaveSerializer>().store();
    if (r.untouched) {
      EXPECT_EQ(FilesOf(dir), before);
      // Mended by hand, the slot holds its last save again.
      for (const char* name : {"store.salt", header.c_str()}) {
        const std::string path = dir + "/" + name;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
        // The path may be a folder by now, which an output stream could not open, so it is removed
        // before the file is written again. Salt and current header are enough, as the untouched
        // rows damage nothing else.
        std::filesystem::remove_all(path);
        const auto& bytes = good.at(name);
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
      }
      // A newly opened store reads the folder as it is on disk. Save 3 must come back for every
      // untouched row, including the one that had continued from save 2.
      EXPECT_EQ(SaveIn(SaveStore(dir), 2), 3);
    } else {
      // Both damaged headers are kept aside as they were, and the fresh save reads back.
      auto expected = std::vector<std::vector<uint8_t>>{before.at(header), before.at(headerPrev)};
      // KeptAsideIn returns its contents sorted, so the expected ones need the same order; which
      // damaged file got which name does not matter.
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(KeptAsideIn(dir), expected);
      SaveTypeGame h;
      SaveTypePlayer p;
      ASSERT_EQ(SaveSlots::Read(saves, 2, h, p), SaveSlots::Found::Loaded);
      EXPECT_EQ(h.Stage_, 1);
    }
  }
}

// A save made with 0 hit points must not bring back a dead player: it continues with 1, and
// without an "out of range" complaint. The second world opens the same data folder, and one log
// covers both worlds.
TEST(Management, ASaveTakenAtDeathReadsBack) {
  GameWorld w;
  ASSERT_TRUE(w.Load(SceneJson("Level_2", {SettingsJson(", \"_SavegameSlot\": 2, \"actStage\": 0"),
                                           ManagementJson(1, true), PlayerJson()})));
  w.Get<Player>("/Player")->HP = 0;
  LogCapture log;
  w.Frames(1);
  ASSERT_TRUE(log.Has("Saved!"));
  GameWorld next(w.dataDir());
  ASSERT_TRUE(next.Load(ContinueSlot2()));
  next.Frames(1);
  EXPECT_TRUE(log.Has("Loaded!"));
  EXPECT_FALSE(log.Contains("out of range"));
  EXPECT_EQ(next.Get<Player>("/Player")->HP, 1);
}

// A record file exactly as the build before generations sealed it.
template <typename R>
void SealAsTheBuildBefore(const std::string& dir, const std::string& id, const R& record) {
  // The salt file is 8 leading bytes followed by the salt itself. Reusing the folder's own salt
  // gives the same key the store derives, without which it could not open the file sealed here.
  const auto saltFile = BytesOf(dir + "/store.salt");
  ASSERT_EQ(saltFile.size(), 8 + SaveKey::kSaltBytes);
  SaveKey::Salt salt;
  std::memcpy(salt.data(), saltFile.data() + 8, salt.size());
  SaveKey key;
  ASSERT_TRUE(SaveKey::Derive(SaveKey::BuildPassword(), salt, key));
  SaveWriter payload;
  WriteRecord(payload, record);
  // The plain bytes are the length of the type name, a zero byte, the name and then the fields. No
  // generation number is among them.
  std::vector<uint8_t> plain = {static_cast<uint8_t>(R::kSaveType.size()), 0};
  plain.insert(plain.end(), R::kSaveType.begin(), R::kSaveType.end());
  plain.insert(plain.end(), payload.bytes().begin(), payload.bytes().end());
  const std::string magic = "HUSHSAV1";
  std::vector<uint8_t> file(magic.begin(), magic.end());
  // Room for the 8 magic bytes, the 24-byte nonce, the encrypted bytes, which are as long as the
  // plain ones, and the 16-byte tag. Growing the vector keeps the magic already in front.
  file.resize(8 + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES + plain.size() +
              crypto_aead_xchacha20poly1305_ietf_ABYTES);
  // The nonce has to be in place before the encryption below, which reads it from this spot in the
  // file.
  randombytes_buf(file.data() + 8, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
  // Magic and identifier are authenticated but not stored together, so the file opens only under
  // the identifier it was sealed for.
  const std::string ad = magic + id;
  crypto_aead_xchacha20poly1305_ietf_encrypt(
      file.data() + 8 + crypto_aead_xchacha20poly1305_ietf_NPUBBYTES, nullptr, plain.data(),
      plain.size(), reinterpret_cast<const uint8_t*>(ad.data()), ad.size(), nullptr,
      file.data() + 8, key.data());
  std::ofstream(dir + "/" + *SaveStore::FileNameFor(id), std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

TEST(Management, ASlotSavedByTheBuildBeforeStillContinues) {
  GameWorld w;
  const std::string dir = w.dataDir();
  // Any store will do here: it makes the folder's salt file, which SealAsTheBuildBefore then
  // reads.
  ASSERT_TRUE(SaveStore(dir).Store("Settings", SaveTypeSettings{}));  // the salt
  SealAsTheBuildBefore(dir, "Savegame_2/SaveGame", HeaderOf(3));
  SealAsTheBuildBefore(dir, "Savegame_2/Player", PlayerOf(3));
  LogCapture log;
  ASSERT_TRUE(w.Load(ContinueSlot2()));
  w.Frames(1);
  EXPECT_TRUE(log.Has("Loaded!"));
  EXPECT_EQ(Manager(w)->Stage, 3);
  EXPECT_EQ(w.Get<Player>("/Player")->HP, 3);
  // Such records are ordinary input, so continuing from them must log nothing above Info level.
  for (const LogLine& line : log.lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;
  // A save over it keeps it as the previous save.
  SaveStore& saves = w->System<SaveSerializer>().store();
  ASSERT_TRUE(SaveSlots::Write(saves, 2, HeaderOf(4), PlayerOf(4)));
  EXPECT_EQ(SaveIn(saves, 2), 4);
  // With save 4's header damaged, the slot has to fall back to save 3, which exists only in the
  // hand-sealed format, so that format must also be readable as a previous version.
  Flip(dir + "/Savegame_2%2FSaveGame.sav");
  EXPECT_EQ(SaveIn(saves, 2), 3);
}

}  // namespace
}  // namespace hush::test
