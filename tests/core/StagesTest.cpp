/*
 * Plays level scenes in a simulated world and checks the timed routines behind a stage: waking up,
 * respawning, dying, ending the game and leaving for another scene. A stage change on the manager
 * or a hit on the player sets a routine going, and the test then steps time to just before and
 * just after the moment something is due. Fakes for the ghost, menus, adverts and eyelids record
 * the calls they get, in order. The listener volume is shared by the start-up fade, the other
 * fades and the tests themselves, so a test that measures it first lets the start-up finish.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "GameWorld.h"
#include "core/Management.h"
#include "core/SaveSlots.h"
#include "core/SaveTypeGame.h"
#include "core/SaveTypePlayer.h"
#include "core/Settings.h"
#include "core/Stages.h"
#include "platform/analytics/Analytics.h"
#include "platform/audio/AudioSystem.h"
#include "platform/save/SaveSerializer.h"
#include "platform/scene/SceneManager.h"
#include "player/Player.h"
#include "player/RBCharacterController.h"

#include "platform/audio/AudioSource.h"

namespace hush::test {
namespace {

// Stages sits on the level's manager object and goes with the level, so fetch it again after a
// scene load instead of keeping the pointer.
Stages* StagesOf(GameWorld& w) {
  return w.Get<Stages>("/Management");
}

// The in-game touch menu among the player's children.
const char* kMenu = R"(, {"name": "Menu", "components": [{"type": "FakeTouchMenu"}]})";

// One string holding three scene objects, passed as a single list entry. The respawn points differ
// in x (10, 20, 30) and the corpses in height (0.2, 0.3), so a mix-up shows in the checked
// positions.
std::string Objects() {
  return R"({"name": "Objects", "tag": "Objects", "children": [
      {"name": "Corpse1", "position": [0, 0.2, 0]}, {"name": "Corpse2", "position": [0, 0.3, 0]}]},
    {"name": "RespawnPosition", "tag": "RespawnPosition", "children": [
      {"name": "P0", "position": [10, 0, 0]}, {"name": "P1", "position": [20, 0, 0]},
      {"name": "P2", "position": [30, 0, 0]}]},
    {"name": "Ghost", "tag": "Ghost", "components": [{"type": "FakeGhost"}]})";
}

// Two respawns in one visit leave the corpses where the player fell and bring the player to
// the second and third respawn points; the third catch ends the game like a death.
TEST(Stages, TwoRespawnsThenTheThirdCatchEndsTheGame) {
  GameWorld w;
  // A floor under the respawn points: with nothing below, a fall brings the player back.
  ASSERT_TRUE(w.Load(
      SceneJson("Level_2", {ManagementJson(0, false), PlayerJson(), Objects(), FloorJson(100)})));
  w.Frames(2);
  Player* player = w.Get<Player>("/Player");
  GameObject* root = w.Find("/Player");
  auto* ghost = w.Get<FakeGhost>("/Ghost");

  // Where the player falls, which body should be left there, and where the player should wake. The
  // first respawn already uses P1 at x = 20; P0 is not used by either.
  struct Catch {
    Vec3 fellAt;
    const char* corpse;
    float respawnX;
    float yaw;
  } catches[] = {{Vec3(3, 1, 4), "/Objects/Corpse1", 20, 270},
                 {Vec3(-5, 1, 6), "/Objects/Corpse2", 30, 90}};
  for (const Catch& c : catches) {
    root->transform().SetPosition(c.fellAt);
    const float corpseY = w.Find(c.corpse)->transform().position().y;
    // Lowered first so that the refill to 3 is visible. It is expected as soon as the hit returns,
    // as is the loss of control, before a frame has passed.
    player->HP = 1;
    player->GetHitSlendra();
    EXPECT_EQ(player->HP, 3);
    EXPECT_FALSE(w.Get<RBCharacterController>("/Player")->active);
    // The fade-out lasts 2 s, so the volume is above zero at 1.95 s and zero at 2.05 s. By 3.95 s
    // the player has been moved, the sound is back and control has returned.
    w.Seconds(1.95f);
    EXPECT_GT(w->System<AudioSystem>().listenerVolume(), 0.0f) << "still fading out";
    w.Seconds(0.1f);
    EXPECT_EQ(w->System<AudioSystem>().listenerVolume(), 0.0f);
    w.Seconds(1.9f);
    // Only x and z come from the player: a fall at (3, 1, 4) moves the first body from (0, 0.2, 0)
    // to (3, 0.2, 4).
    const Vec3 corpse = w.Find(c.corpse)->transform().position();
    EXPECT_NEAR(corpse.x, c.fellAt.x, 1e-4);
    EXPECT_NEAR(corpse.z, c.fellAt.z, 1e-4);
    EXPECT_NEAR(corpse.y, corpseY, 1e-4) << "the body keeps its own height";
    EXPECT_NEAR(root->transform().position().x, c.respawnX, 1e-4);
    // The new view direction is set on the head's local rotation, so that is where the yaw has to
    // be read, not on the player's root.
    EXPECT_NEAR(w.Find("/Player/Body/Head")->transform().localEulerAngles().y, c.yaw, 1e-3);
    EXPECT_EQ(w->System<AudioSystem>().listenerVolume(), 1.0f);
    EXPECT_TRUE(w.Get<RBCharacterController>("/Player")->active) << "control is back";
  }
  EXPECT_EQ(ghost->Count("ResetPosition"), 2);
  // Two respawns leave the count at 3, the value at which the next catch ends the game instead of
  // respawning.
  EXPECT_EQ(StagesOf(w)->Attempt_, 3);

  LogCapture log;
  player->GetHitSlendra();
  // The end scene is due 3 s after the catch, so 2.9 s is too early and 3.1 s is past it. The
  // world has no Lose object: the missing sound is logged and the sequence still runs on.
  w.Seconds(2.9f);
  EXPECT_EQ(w->scenes().activeSceneName(), "Level_2") << "not before the lose sound's second";
  EXPECT_TRUE(log.Has("StartAudio: sound object \"Lose\" not found"));
  w.Seconds(0.2f);
  EXPECT_EQ(w->scenes().activeSceneName(), "Level_End_Death");
}

TEST(Stages, DeathLoadsTheEndSceneOrOpensTheTouchMenu) {
  // A null settings string leaves the object out altogether, while an empty one adds it with its
  // defaults. Only that last case, with settings but no VR, opens the menu.
  struct Row {
    const char* settings;  // null: developer mode
    bool menuOpens;
  } rows[] = {{nullptr, false}, {", \"useVR\": true", false}, {"", true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.settings ? r.settings : "developer mode");
    GameWorld w;
    std::vector<std::string> objs;
    if (r.settings)
      objs.push_back(SettingsJson(r.settings, ", {\"type\": \"FakePostProcessing\"}"));
    objs.push_back(ManagementJson(0, false));
    // The touch menu is there in every row, so it is the mode that decides the ending and not
    // whether a menu can be found.
    objs.push_back(PlayerJson("", "", kMenu));
    ASSERT_TRUE(w.Load(SceneJson("Level_2", objs)));
    w.Frames(2);
    Player* player = w.Get<Player>("/Player");
    player->GetHit(5);
    EXPECT_FALSE(player->alive);
    w.Seconds(2.9f);
    EXPECT_EQ(w->scenes().activeSceneName(), "Level_2");
    w.Seconds(0.2f);
    auto* menu = w.Get<FakeTouchMenu>("/Player/Menu");
    EXPECT_EQ(w->scenes().activeSceneName(), r.menuOpens ? "Level_2" : "Level_End_Death");
    if (r.menuOpens) {
      EXPECT_EQ(menu->Count("LoadDeathMenu"), 1);
      // The level goes on behind the menu, so the controller must be active again.
      EXPECT_TRUE(w.Get<RBCharacterController>("/Player")->active);
    }
    if (r.settings) {
      // The settings object outlives the scene change, so its blur count can still be read after
      // the end scene has replaced the level.
      auto* pp = w.Get<FakePostProcessing>("/Settings");
      EXPECT_EQ(pp->Count("BlurOn"), 1);
    }
  }
}

TEST(Stages, StageRoutinesCallTheGhostWithTheDifficulty) {
  // Here the empty string means no settings object at all, and the ghost is then expected to get
  // difficulty 2.
  for (const char* settings : {"", ", \"difficulty\": 4"}) {
    GameWorld w;
    std::vector<std::string> objs = {ManagementJson(0, false), PlayerJson(), Objects()};
    if (*settings) objs.insert(objs.begin(), SettingsJson(settings));
    ASSERT_TRUE(w.Load(SceneJson("Level_2", objs)));
    w.Frames(1);
    w.Get<Management>("/Management")->GoToStage(2);
    w.Frames(1);
    EXPECT_EQ(w.Get<FakeGhost>("/Ghost")->calls,
              std::vector<std::string>{*settings ? "InitGhost 4" : "InitGhost 2"});
  }
}

TEST(Stages, LevelOneHidesTheGeneratedGhostPositionsUntilStageThree) {
  GameWorld w;
  // B is nested to show that the search goes below direct children. Off has the tag but is
  // inactive, and Other has another tag, so just A and B are collected.
  ASSERT_TRUE(w.Load(SceneJson("Level_1", {ManagementJson(0, false), PlayerJson(), Objects(),
                                           R"({"name": "ProcedualArea_2", "children": [
                       {"name": "A", "tag": "GhostPositions"},
                       {"name": "Room", "children": [{"name": "B", "tag": "GhostPositions"}]},
                       {"name": "Off", "tag": "GhostPositions", "active": false},
                       {"name": "Other", "tag": "Untagged"}]})"})));
  w.Frames(2);
  EXPECT_FALSE(w.Get<RBCharacterController>("/Player")->active)
      << "Level_1 waits for the generator";
  // Stands in for the generator, which would call this when the level is built. Until then the
  // player has no control in Level_1.
  StagesOf(w)->Startup();
  EXPECT_EQ(StagesOf(w)->GhostPositionsArea2_.size(), 2u);
  EXPECT_FALSE(w.Find("/ProcedualArea_2/A")->activeSelf());
  EXPECT_FALSE(w.Find("/ProcedualArea_2/Room/B")->activeSelf());
  w.Get<Management>("/Management")->GoToStage(3);
  w.Frames(1);
  EXPECT_TRUE(w.Find("/ProcedualArea_2/A")->activeSelf());
  EXPECT_TRUE(w.Find("/ProcedualArea_2/Room/B")->activeSelf());
  // Stage three shows again only what start-up had collected and hidden. Off was never collected,
  // so it stays inactive.
  EXPECT_FALSE(w.Find("/ProcedualArea_2/Off")->activeSelf());
  EXPECT_EQ(w.Get<FakeGhost>("/Ghost")->calls,
            (std::vector<std::string>{"GetFollowPositions", "CalcUsePositions"}));
}

TEST(Stages, StartupFadesTheSoundInAndWakesThePlayer) {
  GameWorld w;
  ASSERT_TRUE(w.Load(SceneJson("Level_2", {ManagementJson(0, false), PlayerJson()})));
  w.Frames(1);
  // One frame in, the sound is still low. It is full by about 0.27 s, while control and the
  // interface are only checked at about 0.77 s: the player hears the level before being able to
  // move.
  EXPECT_LT(w->System<AudioSystem>().listenerVolume(), 0.5f);
  EXPECT_FALSE(w.Get<RBCharacterController>("/Player")->active);
  w.Seconds(0.25f);
  EXPECT_EQ(w->System<AudioSystem>().listenerVolume(), 1.0f);
  w.Seconds(0.5f);
  EXPECT_TRUE(w.Get<RBCharacterController>("/Player")->active);
  EXPECT_TRUE(w.Find("/Player/Interface")->activeSelf());
}

TEST(Stages, StageFourEndsInTheVrSceneOrTheTouchEndMenu) {
  for (bool vr : {true, false}) {
    SCOPED_TRACE(vr ? "vr" : "touchscreen");
    GameWorld w;
    const std::string player = PlayerJson("", "", kMenu);
    ASSERT_TRUE(w.Load(SceneJson("Level_2", {SettingsJson(vr ? ", \"useVR\": true" : ""),
                                             ManagementJson(0, false), player, Objects()})));
    w.Frames(2);
    w.Get<Management>("/Management")->GoToStage(4);
    // The event is expected as soon as the stage is entered, before any time passes.
    EXPECT_EQ(w->System<Analytics>().lastEvent(), "Level_FullGameEnd");
    // The touch menu is due 7 s after the stage begins: not there at 6.9 s, there at 7.1 s. The
    // ghost's ending has been called once by then.
    w.Seconds(6.9f);
    EXPECT_EQ(w.Get<FakeGhost>("/Ghost")->Count("End"), 1);
    EXPECT_EQ(w.Get<FakeTouchMenu>("/Player/Menu")->Count("LoadGameEndMenu"), 0);
    w.Seconds(0.2f);
    if (!vr) {
      EXPECT_EQ(w.Get<FakeTouchMenu>("/Player/Menu")->Count("LoadGameEndMenu"), 1);
      EXPECT_TRUE(w.Get<RBCharacterController>("/Player")->active);
      continue;
    }
    // The VR ending changes the scene instead of opening a menu and takes longer, so it is checked
    // at 8.1 s.
    w.Seconds(1.0f);
    EXPECT_EQ(w->scenes().activeSceneName(), "Level_End_FullGame");
  }
}

TEST(Stages, ExitStagesLoadTheirScenes) {
  // header says whether slot 1 holds a save. With one, exit 101 opens the saved scene and sets
  // loadNextStage; without one it is a new start in Level_1 with the flag left off.
  struct Row {
    int stage;
    const char* settings;
    bool header;
    const char* scene;
    bool loadNext;
  } rows[] = {
      {101, "", true, "Level_2", true},
      {101, "", false, "Level_1", false},
      {102, "", false, "MainMenu", false},
      {103, ", \"OculusVR\": true", false, "Oculus_MainMenu", false},
      {103, "", false, "MainMenu", false},
      {104, "", false, "Level_2", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.stage << r.settings << r.header);
    GameWorld w;
    if (r.header) {
      SaveStore& saves = w->System<SaveSerializer>().store();
      // The two saves name different scenes, so the scene that opens tells which was used. Level_1
      // would also be the answer for an empty slot, which is why the older save names Level_2.
      ASSERT_TRUE(SaveSlots::Write(saves, 1, SaveTypeGame{"", "", "Level_2", 2}, {}));
      // A newer save whose player record was lost: the slot continues the one before, so
      // that is the scene to load.
      ASSERT_TRUE(SaveSlots::Write(saves, 1, SaveTypeGame{"", "", "Level_1", 3}, {}));
      // The file name is the record's key with the slash written as %2F. Deleting the file
      // directly leaves the newer game record in place without its player record.
      std::filesystem::remove(w.dataDir() + "/Savegame_1%2FPlayer.sav");
    }
    ASSERT_TRUE(w.Load(
        SceneJson("Level_X", {SettingsJson(r.settings), ManagementJson(0, false), PlayerJson()})));
    w.Frames(2);
    w.Get<Management>("/Management")->GoToStage(r.stage);
    // The exit takes 1 s before the scene changes, so the old scene must still be active at 0.9 s
    // and gone at 1.1 s.
    w.Seconds(0.9f);
    EXPECT_EQ(w->scenes().activeSceneName(), "Level_X");
    w.Seconds(0.2f);
    EXPECT_EQ(w->scenes().activeSceneName(), r.scene);
    EXPECT_EQ(Settings::Instance(w.engine())->loadNextStage, r.loadNext);
  }
}

// Exits (101 and above) leave a level: the next one starts at its own first stage, whatever
// number the exit had.
TEST(Stages, ExitsAreNotCarriedIntoTheNextLevel) {
  struct Row {
    int exit;
    const char* next;
  } rows[] = {{101, "Level_1"}, {104, "Level_2"}};  // 101 without a slot: a new start
  for (const Row& r : rows) {
    SCOPED_TRACE(r.exit);
    GameWorld w;
    // Both levels begin with a first stage of their own, so whichever the exit leads to has a
    // number to show.
    for (const char* level : {"Level_1", "Level_2"})
      w.AddScene(level, SceneJson(level, {ManagementJson(1, true), PlayerJson()}));
    ASSERT_TRUE(w.Load(SceneJson(
        "Level_X", {SettingsJson(", \"actStage\": 0"), ManagementJson(0, false), PlayerJson()})));
    w.Frames(2);
    w.Get<Management>("/Management")->GoToStage(r.exit);
    w.Seconds(1.2f);
    ASSERT_EQ(w->scenes().activeSceneName(), r.next);
    // A level normally counts on from actStage, as 1 leads to 2. If the exit number were carried
    // over, 101 would start the next level at 102, the exit that loads MainMenu.
    EXPECT_EQ(w.Get<Management>("/Management")->Stage, 1);
    EXPECT_EQ(Settings::Instance(w.engine())->actStage, 1);
    // Long enough for a wrongly started exit to come due, as that needs 1 s.
    w.Seconds(1.2f);
    EXPECT_EQ(w->scenes().activeSceneName(), r.next) << "and stays there";
  }
}

TEST(Stages, AFailedLevelLoadOpensTheEyesAgain) {
  GameWorld w;
  ASSERT_TRUE(w.Load(SceneJson("Level_2", {ManagementJson(0, false), PlayerJson()})));
  // Lets the start-up finish, so that its own eyelid calls can be cleared and its sound fade
  // cannot disturb the volumes read below.
  w.Seconds(1.0f);
  auto* lids = w.Get<FakeScreenFade>("/Player/Eyelids");
  lids->calls.clear();
  LogCapture log;
  Stages* s = StagesOf(w);
  s->StartRoutine(s->LoadLevel("Nowhere"));
  w.Seconds(0.9f);
  // The sound has all but gone before the load is tried at 1 s. When the load fails, the volume
  // must be back at full by 1.1 s, or the level would go on in silence.
  EXPECT_LT(w->System<AudioSystem>().listenerVolume(), 1e-3f);
  w.Seconds(0.2f);
  EXPECT_EQ(w->scenes().activeSceneName(), "Level_2");
  EXPECT_TRUE(log.Contains("Nowhere.json: cannot be read"));
  EXPECT_TRUE(log.Has("LoadLevel: \"Nowhere\" could not be loaded; the level goes on"));
  // The order matters: the eyes close for the load and open again after it fails. A missing second
  // call would leave the player in the dark.
  EXPECT_EQ(lids->calls, (std::vector<std::string>{"FadeOut 1.0", "FadeIn 1.0"}));
  EXPECT_EQ(w->System<AudioSystem>().listenerVolume(), 1.0f);
}

TEST(Stages, StageOneSavesRecordsTheEventShowsTheAdvertAndStartsTheMusic) {
  GameWorld w;
  LogCapture log;
  // Music1 has no audio source on purpose. The complaint about it, checked at the end, is the sign
  // that the music was tried and when.
  ASSERT_TRUE(w.Load(
      SceneJson("Level_2", {SettingsJson(", \"actStage\": 0", ", {\"type\": \"FakeAds\"}"),
                            ManagementJson(1, true), PlayerJson(), R"({"name": "Music1"})"})));
  w.Frames(1);
  EXPECT_TRUE(log.Has("Saved!"));
  EXPECT_TRUE(log.Has("Go To Stage 1"));
  EXPECT_EQ(w->System<Analytics>().lastEvent(), "Level_1_1");
  EXPECT_EQ(w.Get<FakeAds>("/Settings")->Count("showInterstitial"), 1);
  EXPECT_FALSE(log.Contains("StartAudio")) << "the music waits for the advert";
  // The save, the event and the advert all fall in the first frame. The music must not be tried by
  // then, but must have been by about 0.6 s.
  w.Seconds(0.6f);
  EXPECT_TRUE(log.Has("StartAudio: \"Music1\" has no audio source"));
}

TEST(Stages, SoundObjectsThatAreMissingAreLoggedAndSkipped) {
  GameWorld w;
  ASSERT_TRUE(w.Load(
      SceneJson("Level_2", {ManagementJson(0, false), PlayerJson(), R"({"name": "Silent"})"})));
  LogCapture log;
  // Two kinds of gap are covered for starting and for stopping: no object of that name, and an
  // object without a source. Each is logged under the routine's own name and ends there.
  Stages* s = StagesOf(w);
  s->StartRoutine(s->StartAudio("Nowhere", 1));
  s->StartRoutine(s->StopAudio("Nowhere", 1));
  s->StartRoutine(s->StartAudio("Silent", 0));
  s->StartRoutine(s->StopAudio("Silent", 0));
  w.Frames(1);
  EXPECT_TRUE(log.Has("StartAudio: sound object \"Nowhere\" not found"));
  EXPECT_TRUE(log.Has("StopAudio: sound object \"Nowhere\" not found"));
  EXPECT_TRUE(log.Has("StartAudio: \"Silent\" has no audio source"));
  EXPECT_TRUE(log.Has("StopAudio: \"Silent\" has no audio source"));
}

TEST(Stages, ListenerFadeStepsLinearlyAndEndsOnItsTarget) {
  GameWorld w;
  ASSERT_TRUE(w.Load(SceneJson("Level_2", {ManagementJson(0, false), PlayerJson()})));
  // The start-up fade writes the same listener volume, so it has to be over before a case sets its
  // own starting value.
  w.Seconds(1.0f);
  Stages* s = StagesOf(w);
  AudioSystem& audio = w->System<AudioSystem>();
  struct Case {
    bool enable;
    float from;
    float seconds;
    std::vector<float> steps;  // the volume after each frame of 0.02 s, before the last
  };
  // Each frame covers the distance to the target times 0.02 / seconds. From 1 to 0 over 0.1 s that
  // is 0.2 a frame; from 0.5 to 1 over 0.04 s it is 0.5 x 0.5 = 0.25, giving 0.75 after one frame.
  const Case cases[] = {
      {false, 1.0f, 0.1f, {0.8f, 0.6f, 0.4f, 0.2f}},
      {true, 0.0f, 0.1f, {0.2f, 0.4f, 0.6f, 0.8f}},
      {true, 0.5f, 0.04f, {0.75f}},
      {false, 0.7f, 0.0f, {}},  // no time: one frame, then the target
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "enable " << c.enable << " from " << c.from << " over " << c.seconds << " s");
    audio.SetListenerVolume(c.from);
    s->StartRoutine(s->FadeAudioListener(c.enable, c.seconds));
    // Starting the routine must not make the volume jump: it still has its starting value before
    // the first frame.
    EXPECT_FLOAT_EQ(audio.listenerVolume(), c.from);
    for (float v : c.steps) {
      w.Frames(1);
      EXPECT_NEAR(audio.listenerVolume(), v, 1e-4);
    }
    // Float rounding may leave one more step just short of 1; the frame after it is the last.
    w.Frames(2);
    EXPECT_EQ(audio.listenerVolume(), c.enable ? 1.0f : 0.0f) << "exactly on the target";
    // A value set by hand shows whether the routine is still writing: if it were, 0.5 would not
    // last three frames.
    audio.SetListenerVolume(0.5f);
    w.Frames(3);
    EXPECT_EQ(audio.listenerVolume(), 0.5f) << "the fade has ended";
  }
}

TEST(Stages, StartAndStopAudioFadeAndRestoreTheVolume) {
  GameWorld w;
  ASSERT_TRUE(w.Load(SceneJson(
      "Level_2",
      {ManagementJson(0, false), PlayerJson(),
       R"({"name": "Music1", "components": [{"type": "AudioSource", "clip": "preset:music_drone",
                      "loop": true, "playOnAwake": false, "volume": 0.8}]})"})));
  w.Frames(1);
  Stages* s = StagesOf(w);
  auto* src = w.Get<AudioSource>("/Music1");
  s->StartRoutine(s->StartAudio("Music1", 1.0f));
  EXPECT_TRUE(src->isPlaying());
  // The source starts silent and rises to the volume it had before, so half of the 1 s fade gives
  // half of 0.8, about 0.4.
  EXPECT_FLOAT_EQ(src->volume, 0.0f);
  w.Seconds(0.5f);
  EXPECT_NEAR(src->volume, 0.4f, 0.05f);
  w.Seconds(0.6f);
  EXPECT_NEAR(src->volume, 0.8f, 0.02f);
  const float playedFor = src->time();

  // Already playing: left alone.
  s->StartRoutine(s->StartAudio("Music1", 1.0f));
  // A restart would send the play time back towards zero and drop the volume to 0 for a new fade.
  EXPECT_GE(src->time(), playedFor);
  EXPECT_NEAR(src->volume, 0.8f, 0.02f);

  // Sets the level exactly, since the fade above was only checked to within 0.02 and the restored
  // volume is compared with 0.8 itself.
  src->volume = 0.8f;
  s->StartRoutine(s->StopAudio("Music1", 1.0f));
  w.Seconds(1.1f);
  EXPECT_TRUE(src->isPlaying()) << "the stop waits a fixed 2 s";
  EXPECT_LT(src->volume, 0.05f);
  w.Seconds(1.0f);
  EXPECT_FALSE(src->isPlaying());
  // The volume is put back once the source has stopped. Left at zero, it would give the next
  // StartAudio a target of silence.
  EXPECT_FLOAT_EQ(src->volume, 0.8f);

  // A fade longer than the fixed 2 s is stopped before the volume is restored.
  s->StartRoutine(s->StartAudio("Music1", 0));
  s->StartRoutine(s->StopAudio("Music1", 4.0f));
  // At 2.1 s a 4 s fade is only about half done. The source must be stopped all the same and its
  // volume back at 0.8.
  w.Seconds(2.1f);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_FLOAT_EQ(src->volume, 0.8f);
  // Runs past the 4 s at which the fade would have ended, so a fade still at work would have
  // pulled the volume down again.
  w.Seconds(3.0f);
  EXPECT_FLOAT_EQ(src->volume, 0.8f) << "the fade did not go on";
}

}  // namespace
}  // namespace hush::test
