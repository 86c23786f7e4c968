#include "core/Settings.h"

#include <algorithm>
#include <cmath>

#include "core/SaveTypeSettings.h"
#include "platform/analytics/Analytics.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/save/SaveSerializer.h"
#include "platform/scene/DisplaySettings.h"
#include "platform/scene/Engine.h"
#include "platform/vr/VrRuntime.h"

#include "platform/input/InputSystem.h"

namespace hush {
namespace {

constexpr const char* kSettingsRecord = "Settings";

// The live instance, per engine (tests run several engines in one process).
class SettingsInstance : public EngineSystem {
 public:
  explicit SettingsInstance(Engine& e) : EngineSystem(e) {}
  Ref<Settings> live;
};

}  // namespace

void ScreenResolution::Reflect(TypeBuilder<ScreenResolution>& t) {
  t.Field("width", &ScreenResolution::width)
      .Field("height", &ScreenResolution::height)
      .Field("refreshRate", &ScreenResolution::refreshRate);
}

void Settings::Reflect(TypeBuilder<Settings>& t) {
  t.Field("SmartphoneVR", &Settings::SmartphoneVR)
      .Field("OculusVR", &Settings::OculusVR)
      .Field("useVR", &Settings::useVR)
      .Field("useController", &Settings::useController)
      .Field("useVRTouch", &Settings::useVRTouch)
      .Field("xAxis", &Settings::xAxis)
      .Field("yAxis", &Settings::yAxis)
      .Field("xAxisInv", &Settings::xAxisInv)
      .Field("yAxisInv", &Settings::yAxisInv)
      .Field("btnFire1", &Settings::btnFire1)
      .Field("btnFire2", &Settings::btnFire2)
      .Field("btnUp", &Settings::btnUp)
      .Field("btnDown", &Settings::btnDown)
      .Field("btnLeft", &Settings::btnLeft)
      .Field("btnRight", &Settings::btnRight)
      .Field("loadNextStage", &Settings::loadNextStage)
      .Field("difficulty", &Settings::difficulty)
      .Field("graphics", &Settings::graphics)
      .Field("worldsize", &Settings::worldsize)
      .Field("_SavegameSlot", &Settings::SavegameSlot_)
      .Field("actStage", &Settings::actStage)
      .Field("_Ammunition", &Settings::Ammunition_)
      .Field("_InitialResolution", &Settings::InitialResolution_)
      .Field("InitialResolutionActive", &Settings::InitialResolutionActive);
  t.Method("LoadSettings", &Settings::LoadSettings)
      .Method("SaveSettings", &Settings::SaveSettings)
      .Method("UpdateGraphics", &Settings::UpdateGraphics)
      .Method("StartXR", &Settings::StartXR)
      .Method("StopXR", &Settings::StopXR);
}

Settings* Settings::Instance(Engine& engine) {
  SettingsInstance* s = engine.FindSystem<SettingsInstance>();
  return s ? s->live.get() : nullptr;
}

Settings* Settings::Find(Engine& engine) {
  if (Settings* live = Instance(engine)) return live;
  GameObject* o = engine.FindWithTag("Settings");
  Settings* s = o ? o->GetComponent<Settings>() : nullptr;
  if (!s) return nullptr;
  // Not created yet: it comes later in the scene file than the one asking.
  s->Create();
  return Instance(engine);
}

void Settings::OnRuntimeMethodBeforeSceneLoad(Engine& engine) {
  Analytics& a = engine.System<Analytics>();
  a.SetEnabled(false);
  a.SetDeviceStats(false);
  a.SetInitializeOnStartup(false);
  a.SetLimitUserTracking(true);
  a.SetPerformanceReporting(false);
  // A returning player's settings are read as the menu wakes: the key they are sealed with
  // is derived meanwhile, while the window opens and the shaders compile.
  SaveSerializer& saves = engine.System<SaveSerializer>();
  saves.Configure(SaveKey::BuildPassword());
  saves.store().PrefetchKey();
}

void Settings::Awake() {
  Create();
}

// Runs once, at Awake or earlier when Find() needs the object before its turn.
void Settings::Create() {
  if (created_) return;
  created_ = true;
  SettingsInstance& inst = engine().System<SettingsInstance>();
  if (inst.live && inst.live.get() != this) {
    // A scene that carries its own settings object was loaded again. The copy goes at the
    // end of the frame and does nothing else: re-running the start-up steps would capture
    // the reduced resolution as the initial one. Switched off, it is hidden from every
    // search (and its sibling components never wake).
    doomed_ = true;
    gameObject().SetActive(false);
    Destroy(&gameObject());
    return;
  }
  inst.live = this;
  if (!gameObject().parent()) {
    engine().DontDestroyOnLoad(&gameObject());
  } else {
    log::Warning("Settings: {} is not a scene root, so it is not kept across scene loads",
                 gameObject().path());
  }
  if (OculusVR || SmartphoneVR) useVR = true;
  const DisplaySettings& display = engine().System<DisplaySettings>();
  InitialResolution_.width = display.width();
  InitialResolution_.height = display.height();
  InitialResolutionActive = true;
  engine().System<DisplaySettings>().SetSleepTimeout(-1);
  engine().System<SaveSerializer>().Configure(SaveKey::BuildPassword());
  postProcessing_ = FindRole<PostProcessingRole>(&gameObject());
  LoadSettings();
  log::Info("Path : {}", engine().System<SaveSerializer>().directory());
}

void Settings::OnDestroy() {
  SettingsInstance* inst = engine().FindSystem<SettingsInstance>();
  if (inst && inst->live.get() == this) inst->live.Reset();
}

const SettingBounds& Settings::Bounds(SettingLevel level) {
  static constexpr SettingBounds kBounds[] = {
      {"difficulty", 0, 4, 2},
      {"graphics", 0, 4, 1},
      {"world size", 0, 3, 1},
  };
  return kBounds[static_cast<int>(level)];
}

int Settings::Clamp(SettingLevel level, int value) {
  const SettingBounds& b = Bounds(level);
  if (value >= b.lowest && value <= b.highest) return value;
  log::Warning("Settings record: {} {} is out of range {}..{}; using {}", b.name, value, b.lowest,
               b.highest, b.fallback);
  return b.fallback;
}

namespace {

// The field a level lives in, for a settings object read or written.
template <class S>
auto& LevelOf(S& s, SettingLevel level) {
  switch (level) {
    case SettingLevel::Difficulty:
      return s.difficulty;
    case SettingLevel::Graphics:
      return s.graphics;
    case SettingLevel::WorldSize:
      break;
  }
  return s.worldsize;
}

}  // namespace

int& Settings::LevelField(SettingLevel level) {
  return LevelOf(*this, level);
}

int Settings::Level(SettingLevel level) const {
  return LevelOf(*this, level);
}

int Settings::Step(SettingLevel level, int by) {
  int& v = LevelField(level);
  v = StepWithin(Bounds(level), v, by);
  return v;
}

void Settings::LoadSettings() {
  SaveTypeSettings record;
  if (engine().System<SaveSerializer>().Load(kSettingsRecord, record)) {
    // A record from a damaged or older build may hold levels out of range.
    graphics = Clamp(SettingLevel::Graphics, record.Graphics_);
    difficulty = Clamp(SettingLevel::Difficulty, record.Difficulty_);
    worldsize = Clamp(SettingLevel::WorldSize, record.World_);
  }
  UpdateGraphics();
}

void Settings::SaveSettings() {
  SaveTypeSettings record;
  record.Difficulty_ = difficulty;
  record.Graphics_ = graphics;
  record.World_ = worldsize;
  engine().System<SaveSerializer>().Store(kSettingsRecord, record);
}

void Settings::UpdateGraphics() {
  DisplaySettings& display = engine().System<DisplaySettings>();
  if (display.qualityLevel() != graphics) display.SetQualityLevel(graphics);
  if (PostProcessingRole* pp = postProcessing_.get()) pp->SetProfileNumber(useVR ? 0 : graphics);

  const int currentWidth = display.width();
  if (useVR || graphics != 0) {
    if (currentWidth == InitialResolution_.width || InitialResolutionActive) return;
    InitialResolutionActive = true;
    display.SetResolution(InitialResolution_.width, InitialResolution_.height, true);
  } else {
    if (currentWidth != InitialResolution_.width || !InitialResolutionActive) return;
    InitialResolutionActive = false;
    display.SetResolution(static_cast<int>(std::lround(0.7 * InitialResolution_.width)),
                          static_cast<int>(std::lround(0.7 * InitialResolution_.height)), true);
  }
}

void Settings::StartXR() {
  StartRoutine(StartXRRoutine());
}

Routine Settings::StartXRRoutine() {
  VrRuntime& vr = engine().System<VrRuntime>();
  log::Info("Initializing XR...");
  vr.InitializeLoader();
  co_await WaitWhile([&vr] { return vr.initializing(); });
  if (!vr.loaderActive()) {
    log::Error("Initializing XR Failed. Check Editor or Player log for details.");
  } else {
    log::Info("Starting XR...");
    vr.StartSubsystems();
  }
  co_await NextFrame();
}

void Settings::StopXR() {
  VrRuntime& vr = engine().System<VrRuntime>();
  log::Info("Stopping XR...");
  vr.StopSubsystems();
  vr.DeinitializeLoader();
  log::Info("XR stopped completely.");
  // The renderer derives every camera's aspect from the screen each frame, so there is no
  // stale stereo aspect to reset here.
}

void Settings::TakeBackKey() {
  backKeyTakenFrame_ = engine().clock().frameCount();
}

// After every Update, so that a menu that goes back on the key can claim it first.
void Settings::LateUpdate() {
  if (!doomed_ && !OculusVR && backKeyTakenFrame_ != engine().clock().frameCount() &&
      engine().System<InputSystem>().GetKeyDown(KeyCode::Escape))
    engine().Quit();
}

void Settings::OnApplicationPause(bool paused) {
  if (doomed_) return;
  engine().System<AudioSystem>().FadeForFocus(!paused);
  if (paused) SaveSettings();
}

void Settings::OnApplicationQuit() {
  if (!doomed_) SaveSettings();
}

}  // namespace hush
