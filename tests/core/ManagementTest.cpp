#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "GameWorld.h"
#include "core/Management.h"
#include "core/SaveSlots.h"
#include "core/SaveTypeGame.h"
#include "core/SaveTypePlayer.h"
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
  EXPECT_FALSE(w->System<SaveSerializer>().Exists("Savegame_1/SaveGame"));
}

// Which stage a level starts with: fresh, carried over, continued, or none.
TEST(Management, FirstStageChoice) {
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
    if (*r.expectLog) {
      EXPECT_TRUE(log.Has(r.expectLog)) << r.expectLog;
    }
    if (r.authored <= 0) {
      EXPECT_FALSE(log.Contains("Go To Stage"));
    }
    Settings* s = Settings::Instance(w.engine());
    // A level without a stage stops before the slot is looked at.
    EXPECT_EQ(s->loadNextStage, r.loadNext && r.authored <= 0);
    if (r.expectStage > 0 && std::string(r.expectLog).find("wrong scene") == std::string::npos) {
      EXPECT_EQ(s->actStage, r.expectStage);
    }
    EXPECT_EQ(w.Get<Player>("/Player")->HP, r.expectRestoredHp ? 2 : 4);
    // The stored position is not applied: the stage places the player.
    EXPECT_EQ(w.Find("/Player")->transform().position(), Vec3(0, 1, 0));
  }
}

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
  EXPECT_EQ(header.Time_.size(), 5u);
  SaveTypePlayer pr;
  ASSERT_TRUE(saves.Load("Savegame_3/Player", pr));
  EXPECT_EQ(pr.HP, 3);
  EXPECT_EQ(pr.Ammunition, 0);
  EXPECT_NEAR(pr.PlayerPosition_.x, 2, 1e-4);
  EXPECT_NEAR(pr.PlayerPosition_.z, -3, 1e-4);
  EXPECT_NEAR(pr.BodyRotation_.y, 45, 1e-3);
  EXPECT_NEAR(pr.HeadRotation_.x, 20, 1e-3);
  EXPECT_NEAR(pr.HeadRotation_.y, 45, 1e-3);
}

TEST(Management, AFailedStoreIsNotReportedAsSaved) {
  GameWorld w;
  // The data folder is a file: nothing can be written.
  std::filesystem::remove_all(w.dataDir());
  std::ofstream(w.dataDir()) << "x";
  LogCapture log;
  ASSERT_TRUE(w.Load(SceneJson(
      "Level_2", {SettingsJson(", \"actStage\": 0"), ManagementJson(1, true), PlayerJson()})));
  w.Frames(1);
  EXPECT_FALSE(log.Has("Saved!"));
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
  LogCapture log;
  m->GoToStage(5);
  EXPECT_EQ(m->Stage, 5);
  EXPECT_EQ(s->actStage, 5);
  EXPECT_TRUE(log.Has("Go To Stage 5"));
  m->GoToNextStage();
  EXPECT_EQ(m->Stage, 6);
  EXPECT_EQ(s->actStage, 6);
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
  stages->Attempt_ = kMax;
  w.Get<Player>("/Player")->GetHitSlendra();
  w.Frames(1);
  EXPECT_EQ(stages->Attempt_, kMax);
}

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

}  // namespace
}  // namespace hush::test
