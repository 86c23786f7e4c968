// Finding the settings object: a level that carries its own copy plays exactly like one that
// does not, and the order of objects in a scene file never matters.

#include <gtest/gtest.h>

#include "GameWorld.h"
#include "core/Management.h"
#include "core/Settings.h"
#include "core/Stages.h"
#include "platform/save/SaveSerializer.h"
#include "player/Player.h"

namespace hush::test {
namespace {

enum class Where { First, AfterManager, Last };

const char* Name(Where w) {
  switch (w) {
    case Where::First:
      return "listed first";
    case Where::AfterManager:
      return "listed after the manager";
    case Where::Last:
      return "listed last";
  }
  return "";
}

// A level scene with `settings` placed as the row says.
std::string Level(const std::string& settings, Where where) {
  std::vector<std::string> objs = {
      ManagementJson(1, true), PlayerJson(),
      R"({"name": "Ghost", "tag": "Ghost", "components": [{"type": "FakeGhost"}]})"};
  const size_t at = where == Where::First ? 0 : where == Where::AfterManager ? 1 : objs.size();
  objs.insert(objs.begin() + static_cast<std::ptrdiff_t>(at), settings);
  return SceneJson("Level_2", objs);
}

TEST(SettingsLookup, ALevelsOwnCopyNeverCapturesTheGame) {
  for (Where where : {Where::First, Where::AfterManager, Where::Last}) {
    SCOPED_TRACE(Name(where));
    GameWorld w;
    ASSERT_TRUE(w.Load(SceneJson(
        "MainMenu", {SettingsJson(R"(, "_SavegameSlot": 3, "actStage": 0, "difficulty": 4)")})));
    Settings* live = Settings::Instance(w.engine());
    ASSERT_NE(live, nullptr);
    // The copy's authored values differ from the player's choices in every field that counts.
    w.AddScene(
        "Level_2",
        Level(SettingsJson(R"(, "_SavegameSlot": 1, "actStage": -1, "difficulty": 0)"), where));
    LogCapture log;
    w->scenes().LoadScene("Level_2");
    EXPECT_EQ(w->FindWithTag("Settings"), &live->gameObject()) << "the copy is hidden at once";
    Management* m = w.Get<Management>("/Management");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->Settings_.get(), live);
    EXPECT_EQ(w.Get<Stages>("/Management")->Settings_.get(), live);
    EXPECT_EQ(w.Get<Player>("/Player")->Settings_.get(), live);

    w.Frames(2);
    EXPECT_EQ(w->FindObjectsOfType<Settings>(true).size(), 1u);
    EXPECT_EQ(m->Settings_.get(), live) << "still there after the copy is gone";
    EXPECT_FALSE(m->DevMode_);
    EXPECT_EQ(m->Stage, 1);
    EXPECT_TRUE(log.Has("Saved!"));
    SaveSerializer& saves = w->System<SaveSerializer>();
    EXPECT_TRUE(saves.Exists("Savegame_3/SaveGame")) << "the player's slot";
    EXPECT_FALSE(saves.Exists("Savegame_1/SaveGame")) << "not the copy's";

    m->GoToStage(2);
    EXPECT_EQ(live->actStage, 2);
    EXPECT_EQ(w.Get<FakeGhost>("/Ghost")->calls, std::vector<std::string>{"InitGhost 4"});

    // Continuing the slot reloads the level (and its copy) and restores the stored stage.
    log.Clear();
    m->GoToStage(101);
    w.Seconds(1.2f);
    EXPECT_TRUE(log.Has("Loaded!"));
    EXPECT_FALSE(live->loadNextStage);
    EXPECT_EQ(w.Get<Management>("/Management")->Stage, 1);

    // A level entered after stage 1 of another carries the count on.
    live->actStage = 1;
    w->scenes().LoadScene("Level_2");
    w.Frames(1);
    EXPECT_EQ(w.Get<Management>("/Management")->Stage, 2);
    EXPECT_EQ(Settings::Instance(w.engine()), live);
  }
}

// The first scene's own settings object, in a headset or phone-VR build, is read with its
// creation steps done (useVR forced on) by whoever comes before it in the file.
TEST(SettingsLookup, BuildFlagsReachEveryoneWhateverTheOrder) {
  struct Row {
    const char* flags;
    int inputMode;
  } rows[] = {{R"(, "OculusVR": true)", 5}, {R"(, "SmartphoneVR": true)", 2}};
  for (const Row& r : rows) {
    for (Where where : {Where::First, Where::AfterManager, Where::Last}) {
      SCOPED_TRACE(testing::Message() << r.flags << " " << Name(where));
      GameWorld w;
      ASSERT_TRUE(w.Load(Level(SettingsJson(r.flags), where)));
      w.Frames(1);
      EXPECT_TRUE(w.Get<Player>("/Player")->useVR);
      EXPECT_TRUE(w.Get<Stages>("/Management")->VRMode_);
      EXPECT_EQ(w.Get<FakeInteractions>("/Player/Interactions")->mode, r.inputMode);
    }
  }
}

}  // namespace
}  // namespace hush::test
