/*
 * Runs the settings object inside small simulated worlds: each test builds a scene from JSON,
 * loads it, then steps frames or calls methods and reads the result from the display, save, VR,
 * analytics and input systems. Stored levels enter during Load, after a range check, and go back
 * to the record at quit or through SaveSettings. A record, a resolution or a backend that a test
 * needs must therefore be in place before the load. The last tests turn to objects that stay
 * active or not depending on the VR flag or the control mode.
 */
#include <gtest/gtest.h>

#include "GameWorld.h"
#include "core/DependOnInputMode.h"
#include "core/DependOnVRMode.h"
#include "core/SaveTypeSettings.h"
#include "core/Settings.h"
#include "platform/analytics/Analytics.h"
#include "platform/save/SaveSerializer.h"
#include "platform/scene/DisplaySettings.h"
#include "platform/vr/VrRuntime.h"

#include "platform/input/InputSystem.h"

namespace hush::test {
namespace {

// Looks the object up afresh on each call, so it can also show that none is left: the result is
// null once a scene load has dropped it.
Settings* LiveSettings(GameWorld& w) {
  return Settings::Instance(w.engine());
}

TEST(Settings, FirstRunUsesTheDefaultsAndQuittingWritesThem) {
  const std::string dataDir = MakeTempDir("runs");
  {
    // This world ends with the block, before the second one opens the same directory. The files in
    // dataDir are what the two runs share.
    GameWorld w(dataDir);
    LogCapture log;
    ASSERT_TRUE(w.Load(SceneJson("MainMenu", {SettingsJson()})));
    Settings* s = LiveSettings(w);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->difficulty, 2);
    EXPECT_EQ(s->graphics, 1);
    EXPECT_EQ(s->worldsize, 1);
    EXPECT_EQ(w->System<DisplaySettings>().qualityLevel(), 1);
    EXPECT_TRUE(log.Has("Path : " + w.dataDir()));
    // Loading alone must not write a record. It appears with the quit below, holding the defaults
    // in the order difficulty, graphics, world size: 2, 1, 1.
    EXPECT_FALSE(w->System<SaveSerializer>().Exists("Settings"));
    w->SendApplicationQuit();
    SaveTypeSettings r;
    ASSERT_TRUE(w->System<SaveSerializer>().Load("Settings", r));
    EXPECT_EQ(r, (SaveTypeSettings{2, 1, 1}));

    // The next run, after a level change in this one, reads what was saved.
    s->difficulty = 4;
    s->graphics = 3;
    s->worldsize = 0;
    // No second quit is sent here, so this call has to replace the record 2, 1, 1 with 4, 3, 0.
    s->SaveSettings();
  }
  GameWorld next(dataDir);
  ASSERT_TRUE(next.Load(SceneJson("MainMenu", {SettingsJson()})));
  Settings* s = LiveSettings(next);
  EXPECT_EQ(s->difficulty, 4);
  EXPECT_EQ(s->graphics, 3);
  EXPECT_EQ(s->worldsize, 0);
  EXPECT_EQ(next->System<DisplaySettings>().qualityLevel(), 3);
  std::filesystem::remove_all(dataDir);
}

TEST(Settings, DamagedOrOutOfRangeRecordFallsBackToDefaults) {
  GameWorld w;
  SaveSerializer& saves = w->System<SaveSerializer>();
  // Stored before the load because that is when it is read. Each field is judged alone: 9 and -1
  // fall back to 2 and 1, while 3 is a valid world size and stays.
  ASSERT_TRUE(saves.Store("Settings", SaveTypeSettings{9, -1, 3}));
  LogCapture log;
  ASSERT_TRUE(w.Load(SceneJson("MainMenu", {SettingsJson()})));
  Settings* s = LiveSettings(w);
  EXPECT_EQ(s->difficulty, 2);
  EXPECT_EQ(s->graphics, 1);
  EXPECT_EQ(s->worldsize, 3);
  EXPECT_TRUE(log.Contains("difficulty 9 is out of range"));
}

// Both ends of every stepped level, from both sides, in the menus' stepper and in the stored
// record's clamp: the one table of bounds serves both.
TEST(Settings, EveryLevelStopsAtBothEndsInTheStepperAndTheRecord) {
  // Member pointers let one set of checks run on the live field and on its stored counterpart. The
  // bounds are written out here, so a change to the real ones has to be repeated in this table.
  const struct {
    const char* name;
    SettingLevel level;
    int Settings::*field;
    int SaveTypeSettings::*stored;
    int lowest, highest, fallback;
  } rows[] = {
      {"difficulty", SettingLevel::Difficulty, &Settings::difficulty,
       &SaveTypeSettings::Difficulty_, 0, 4, 2},
      {"graphics", SettingLevel::Graphics, &Settings::graphics, &SaveTypeSettings::Graphics_, 0, 4,
       1},
      {"world size", SettingLevel::WorldSize, &Settings::worldsize, &SaveTypeSettings::World_, 0, 3,
       1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    {
      GameWorld w;
      ASSERT_TRUE(w.Load(SceneJson("MainMenu", {SettingsJson()})));
      Settings& s = *LiveSettings(w);
      s.*row.field = row.lowest;
      EXPECT_EQ(s.Step(row.level, -1), row.lowest) << "down from the lowest";
      EXPECT_EQ(s.Step(row.level, +1), row.lowest + 1) << "up from the lowest";
      s.*row.field = row.highest;
      EXPECT_EQ(s.Step(row.level, +1), row.highest) << "up from the highest";
      EXPECT_EQ(s.Step(row.level, -1), row.highest - 1) << "down from the highest";
      EXPECT_EQ(s.Level(row.level), row.highest - 1);
      // The step is taken first and the result then brought into range. For difficulty, 7 - 1 = 6
      // becomes 4, not 3; from below, -3 + 1 = -2 becomes 0.
      s.*row.field = row.highest + 3;
      EXPECT_EQ(s.Step(row.level, -1), row.highest) << "from above its end, back inside";
      s.*row.field = row.lowest - 3;
      EXPECT_EQ(s.Step(row.level, +1), row.lowest) << "from below its end, back inside";
      // Both ends count as levels: 0 to 4 gives 5, and 0 to 3 gives 4.
      EXPECT_EQ(Settings::Bounds(row.level).count(), row.highest - row.lowest + 1);
    }
    // Unlike the stepper, loading does not move a bad value to the nearest end but takes the
    // default: a stored difficulty of 5 becomes 2, not 4.
    const struct {
      int stored, loaded;
    } records[] = {{row.lowest, row.lowest},
                   {row.lowest - 1, row.fallback},
                   {row.highest, row.highest},
                   {row.highest + 1, row.fallback}};
    for (const auto& r : records) {
      GameWorld w;
      // The other two fields keep the record's own defaults. These must be in range, or the log
      // check below would see a message that does not belong to this row.
      SaveTypeSettings record;
      record.*row.stored = r.stored;
      ASSERT_TRUE(w->System<SaveSerializer>().Store("Settings", record));
      LogCapture log;
      ASSERT_TRUE(w.Load(SceneJson("MainMenu", {SettingsJson()})));
      EXPECT_EQ(LiveSettings(w)->*row.field, r.loaded) << "stored " << r.stored;
      EXPECT_EQ(log.Contains("out of range"), r.loaded != r.stored) << "stored " << r.stored;
    }
  }
}

// One step of a sequence on a single settings object, so the outcome may depend on the steps
// before it.
struct ResolutionStep {
  int graphics;
  int width, height;
  bool initialActive;
};

TEST(Settings, GraphicsZeroOutsideVrRendersAtSeventyPercent) {
  GameWorld w;
  // Gives the reduction a known full size to start from: 1280 x 0.7 = 896 and 720 x 0.7 = 504.
  w->System<DisplaySettings>().SetResolution(1280, 720, false);
  ASSERT_TRUE(w.Load(SceneJson("MainMenu", {SettingsJson(", \"graphics\": 0")})));
  Settings* s = LiveSettings(w);
  // The repeated zero shows that the reduction is taken from the full size and not from the
  // current one, which would shrink 896 to about 627. Any return to a higher level must restore
  // 1280 x 720.
  const ResolutionStep steps[] = {{0, 896, 504, false},
                                  {1, 1280, 720, true},
                                  {0, 896, 504, false},
                                  {0, 896, 504, false},
                                  {4, 1280, 720, true}};
  DisplaySettings& d = w->System<DisplaySettings>();
  for (const ResolutionStep& step : steps) {
    s->graphics = step.graphics;
    s->UpdateGraphics();
    EXPECT_EQ(d.width(), step.width) << "graphics " << step.graphics;
    EXPECT_EQ(d.height(), step.height);
    EXPECT_EQ(s->InitialResolutionActive, step.initialActive);
    EXPECT_EQ(d.qualityLevel(), step.graphics);
  }
}

TEST(Settings, InVrGraphicsZeroKeepsTheResolutionAndProfileZero) {
  GameWorld w;
  ASSERT_TRUE(w.Load(SceneJson(
      "MainMenu",
      {SettingsJson(", \"SmartphoneVR\": true", ", {\"type\": \"FakePostProcessing\"}")})));
  Settings* s = LiveSettings(w);
  EXPECT_TRUE(s->useVR) << "a phone VR build forces useVR on";
  auto* pp = w.Get<FakePostProcessing>("/Settings");
  // Zero comes first and last, so neither entering nor leaving the lowest level may touch the
  // resolution, and no level may pick another profile while useVR is set.
  for (int g : {0, 3, 4, 0}) {
    s->graphics = g;
    s->UpdateGraphics();
    EXPECT_EQ(w->System<DisplaySettings>().width(), 1280);
    EXPECT_EQ(pp->profile, 0);
  }
  // Clearing the flag on the same object shows that UpdateGraphics reads it at each call: level 3
  // gave profile 0 above and now gives profile 3.
  s->useVR = false;
  s->graphics = 3;
  s->UpdateGraphics();
  EXPECT_EQ(pp->profile, 3);
}

TEST(Settings, ASecondSettingsObjectDestroysItselfAndTheFirstKeepsItsValues) {
  GameWorld w;
  // The authored difficulty 0 differs from the 3 set below, so a newcomer that took over, or wrote
  // its values into the first object, would show.
  const std::string menu = SceneJson("MainMenu", {SettingsJson(", \"difficulty\": 0")});
  w.AddScene("MainMenu", menu);
  ASSERT_TRUE(w.Load(menu));
  Settings* first = LiveSettings(w);
  first->difficulty = 3;
  first->actStage = 2;
  w->scenes().LoadScene("MainMenu");
  w.Frames(2);
  EXPECT_EQ(LiveSettings(w), first);
  EXPECT_EQ(w->FindObjectsOfType<Settings>(true).size(), 1u);
  EXPECT_EQ(first->difficulty, 3);
  EXPECT_EQ(first->actStage, 2);
}

TEST(Settings, ASettingsObjectBelowAnotherIsNotKeptAndSaysSo) {
  GameWorld w;
  LogCapture log;
  ASSERT_TRUE(
      w.Load(SceneJson("MainMenu", {R"({"name": "Menu", "children": [)" + SettingsJson() + "]}"})));
  EXPECT_TRUE(log.Has(
      "Settings: /Menu/Settings is not a scene root, so it is not kept across scene loads"));
  w->scenes().LoadScene("Level_2");
  // The nested object went with its scene, and the lookup has to report that as null rather than
  // return a stale pointer.
  EXPECT_EQ(LiveSettings(w), nullptr);
}

TEST(Settings, StartAndStopXrLogTheirStepsAndAMissingRuntimeIsAnError) {
  struct Case {
    VrBackend backend;
    bool started;
  } cases[] = {{VrBackend::Simulated, true}, {VrBackend::OpenXr, false}, {VrBackend::None, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(VrBackendName(c.backend));
    GameWorld w;
    w->System<VrRuntime>().SetBackend(c.backend);
    ASSERT_TRUE(w.Load(SceneJson("MainMenu", {SettingsJson()})));
    // Capturing starts after the load, so the lines checked come from StartXR and not from scene
    // start-up.
    LogCapture log;
    LiveSettings(w)->StartXR();
    EXPECT_TRUE(log.Has("Initializing XR..."));
    // The first log line is expected as soon as the call returns, but the outcome is only checked
    // after some frames, since starting goes on across them.
    w.Frames(3);
    VrRuntime& vr = w->System<VrRuntime>();
    if (c.started && vr.backend() == VrBackend::OpenXr) continue;  // a runtime is installed
    EXPECT_EQ(vr.subsystemsRunning(), c.started);
    EXPECT_EQ(log.Has("Starting XR..."), c.started);
    EXPECT_EQ(log.Has("Initializing XR Failed. Check Editor or Player log for details."),
              !c.started);
    log.Clear();
    // Stopping is also called in the rows where starting failed. It must still log both lines and
    // leave no loader active.
    LiveSettings(w)->StopXR();
    EXPECT_FALSE(vr.loaderActive());
    EXPECT_TRUE(log.Has("Stopping XR..."));
    EXPECT_TRUE(log.Has("XR stopped completely."));
  }
}

TEST(Settings, AnalyticsIsOffBeforeTheFirstScene) {
  GameWorld w;
  Analytics& a = w->System<Analytics>();
  // Both switches are turned on first, so the false values below are the work of the call and not
  // just the initial state.
  a.SetEnabled(true);
  a.SetPerformanceReporting(true);
  Settings::OnRuntimeMethodBeforeSceneLoad(w.engine());
  EXPECT_FALSE(a.enabled());
  EXPECT_FALSE(a.performanceReporting());
  EXPECT_FALSE(a.deviceStats());
  EXPECT_FALSE(a.initializeOnStartup());
  EXPECT_TRUE(a.limitUserTracking());
  // An event is refused while analytics is off, yet its name is still noted. That is how a test
  // can read lastEvent without anything being enabled.
  EXPECT_FALSE(a.CustomEvent("Level_1_1"));
  EXPECT_EQ(a.lastEvent(), "Level_1_1");
}

TEST(DependOnVRMode, StaysOnlyWithAMatchingSettingsObject) {
  // Without a settings object neither value of _VRMode matches, so the thing goes off in both of
  // the last rows.
  struct Row {
    bool haveSettings;
    bool useVR;
    bool want;  // _VRMode
    bool stays;
  } rows[] = {{true, false, false, true},   {true, true, false, false},
              {true, true, true, true},     {true, false, true, false},
              {false, false, false, false}, {false, false, true, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.haveSettings << r.useVR << r.want);
    GameWorld w;
    std::vector<std::string> objs = {
        std::string(R"({"name": "Thing", "components": [{"type": "DependOnVRMode", "_VRMode": )") +
        (r.want ? "true" : "false") + "}]}"};
    // The settings object is listed after the thing that depends on it, so the match must not rely
    // on the settings having been created first.
    if (r.haveSettings) objs.push_back(SettingsJson(r.useVR ? ", \"useVR\": true" : ""));
    ASSERT_TRUE(w.Load(SceneJson("Level_2", objs)));
    w.Frames(1);
    GameObject* thing = w.engine().scenes().activeScene().FindRoot("Thing");
    EXPECT_EQ(thing->activeSelf(), r.stays);
  }
}

TEST(DependOnInputMode, StaysOnlyInItsControlMode) {
  // -1 is the pass that leaves the fake's mode untouched; that starting value must not count as
  // mode 1 either.
  for (int mode = -1; mode <= 5; ++mode) {
    SCOPED_TRACE(mode);
    GameWorld w;
    ASSERT_TRUE(w.Load(SceneJson(
        "Level_2",
        {R"({"name": "TouchOnly", "components": [{"type": "DependOnInputMode", "_InputMode": 1}]})",
         PlayerJson()})));
    // What the game manager's control set-up leaves behind.
    if (mode >= 0) w.Get<FakeInteractions>("/Player/Interactions")->mode = mode;
    // The mode was set after the load, so the component has to read it in this first frame and not
    // while it is being created.
    w.Frames(1);
    EXPECT_EQ(w.engine().scenes().activeScene().FindRoot("TouchOnly")->activeSelf(), mode == 1);
  }
}

TEST(Settings, TheBackKeyQuitsOnPhonesButNotOnAHeadset) {
  for (bool headset : {false, true}) {
    SCOPED_TRACE(headset ? "headset" : "phone");
    GameWorld w;
    ASSERT_TRUE(
        w.Load(SceneJson("MainMenu", {SettingsJson(headset ? ", \"OculusVR\": true" : "")})));
    w.Frames(1);
    EXPECT_FALSE(w->quitRequested());
    // The injected key is seen by the next frame, hence the step before the check. The frame
    // before it shows that nothing quits unasked.
    w->System<InputSystem>().InjectKey(KeyCode::Escape, true);
    w.Frames(1);
    EXPECT_EQ(w->quitRequested(), !headset);
  }
}

}  // namespace
}  // namespace hush::test
