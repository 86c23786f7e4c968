#include "core/Management.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/ControlMode.h"
#include "core/SaveSlots.h"
#include "core/SaveTypeGame.h"
#include "core/SaveTypePlayer.h"
#include "core/Settings.h"
#include "core/Stages.h"
#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/save/SaveSerializer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"

namespace hush {
namespace {

// Stage numbers from here on are exits that leave the level (continue, menus, next level).
constexpr int kFirstExitStage = 101;

}  // namespace

void Management::Reflect(TypeBuilder<Management>& t) {
  t.Field("Stage", &Management::Stage)
      .Field("loadableStage", &Management::loadableStage)
      .Field("_Player", &Management::Player_)
      .Field("_Stages", &Management::Stages_)
      .Field("_Settings", &Management::Settings_)
      .Field("_DevMode", &Management::DevMode_)
      .Field("_LevelSeed", &Management::LevelSeed_)
      .Field("_LevelWorldSize", &Management::LevelWorldSize_);
  t.Method("GoToStage", &Management::GoToStage)
      .Method("GoToNextStage", &Management::GoToNextStage)
      .Method("Save", &Management::Save)
      .Method("Load", &Management::Load);
}

// Again at Start: a player later in the scene file was not active yet at Awake.
void Management::FindPlayer() {
  if (!Player_) Player_ = engine().FindWithTag("Playr");
  player_ = FindRole<PlayerRole>(Player_.get());
}

void Management::Awake() {
  engine().clock().SetTimeScale(1.0f);
  Player_ = engine().FindWithTag("Playr");
  FindPlayer();
  Stages_ = GetComponent<Stages>();
  Settings_ = Settings::Find(engine());
  log::Info("Data path : {}", engine().System<SaveSerializer>().directory());
}

void Management::Start() {
  // Objects later in the scene file were not active yet when this one woke.
  FindPlayer();
  if (!Settings_) {
    log::Info("DevMode");
    DevMode_ = true;
    if (PlayerRole* p = player()) p->InitControlsDeveloper();
    if (Stages_) Stages_->NextStage(Stage);
    return;
  }
  InitializeGame();
  DevMode_ = false;
}

void Management::InitializeGame() {
  if (!Player_) log::Error("Management: no object tagged \"Playr\" in the scene");
  Settings& s = *Settings_;
  PlayerRole* p = player();
  const ControlMode mode = ControlModeFor({s.OculusVR, s.useVR, s.useController, s.useVRTouch});
  if (StartsVr(mode)) {
    s.StartXR();
  } else {
    s.StopXR();
  }
  if (p) {
    switch (mode) {
      case ControlMode::OculusVr:
        p->InitControlsOculusVR();
        break;
      case ControlMode::Touchscreen:
        p->InitControlsTouchscreen();
        break;
      case ControlMode::VrGamepad:
        p->InitControlsVRGamepad();
        break;
      case ControlMode::VrTouch:
        p->InitControlsVRTouch();
        break;
      case ControlMode::VrGaze:
        p->InitControlsVR();
        break;
      case ControlMode::Developer:
      case ControlMode::None:
        break;  // useController without useVR: no menu sets it
    }
  }
  if (Stage <= 0) return;
  if (s.loadNextStage && loadableStage) {
    const bool loaded = Load();
    s.loadNextStage = false;
    if (loaded) return;
    // The header could not be read (its error is logged): start the level as new rather
    // than leave it without a stage.
    log::Warning("Savegame could not be read; starting the level fresh");
  }
  // Exits (101 and above) leave a level; the next one starts at its own first stage.
  if (s.actStage > 0 && s.actStage < kFirstExitStage && loadableStage) Stage = s.actStage + 1;
  GoToStage(Stage);
}

void Management::GoToStage(int nextStage) {
  Stage = nextStage;
  if (Settings_) Settings_->actStage = Stage;
  if (Stages_) Stages_->NextStage(Stage);
}

void Management::GoToNextStage() {
  if (Stage == std::numeric_limits<int>::max()) {
    log::Warning("Management: stage {} is the last there can be; no next stage", Stage);
    return;
  }
  GoToStage(Stage + 1);
}

void Management::Save() {
  if (!loadableStage || DevMode_ || !Settings_) return;
  const int slot = Settings_->SavegameSlot_;
  GameObject* root = Player_.get();
  PlayerRole* p = player();
  SaveTypePlayer pr;
  // The reader refuses non-finite values; the stored pose is never applied, so 0 loses nothing.
  const auto finite = [](Vec3 v) {
    for (int i = 0; i < 3; ++i)
      if (!std::isfinite(v[i])) v[i] = 0;
    return v;
  };
  if (root) {
    pr.PlayerPosition_ = finite(root->transform().position());
    if (GameObject* body = root->Find("Body")) {
      pr.BodyRotation_ = finite(body->transform().eulerAngles());
      if (GameObject* head = body->Find("Head"))
        pr.HeadRotation_ = finite(head->transform().eulerAngles());
    }
  }
  // The record holds 1..4 and the reader refuses anything else: a save taken at the moment
  // of death keeps the last hit point rather than write what can never be read back.
  pr.HP = std::clamp(p ? p->hitPoints() : 4, 1, 4);
  pr.Ammunition = 0;

  SaveTypeGame header;
  header.Scene_ = engine().scenes().activeSceneName();
  header.Stage_ = Stage;
  header.Seed_ = LevelSeed_;
  header.World_ = LevelWorldSize_;
  const std::tm now = SaveSlots::Now();
  header.Date_ = SaveSlots::FormatDate(now);
  header.Time_ = SaveSlots::FormatTime(now);

  // The store logged what failed; claiming "Saved!" then would be a lie.
  if (SaveSlots::Write(engine().System<SaveSerializer>().store(), slot, header, pr))
    log::Info("Saved!");
}

bool Management::Load() {
  if (!loadableStage || DevMode_ || !Settings_) return true;
  const int slot = Settings_->SavegameSlot_;
  SaveTypeGame header;
  SaveTypePlayer pr;
  // A slot that cannot be read is reported by Read, and Write will not touch it either.
  if (SaveSlots::Read(engine().System<SaveSerializer>().store(), slot, header, pr) !=
      SaveSlots::Found::Loaded)
    return false;
  if (header.Scene_ != engine().scenes().activeSceneName()) {
    log::Info("Cant load Savegame, wrong scene. Savegame is Scene:{}", header.Scene_);
    return true;
  }
  if (pr.HP < 1 || pr.HP > 4) {
    log::Warning("Savegame player record: hit points {} out of range 1..4; keeping {}", pr.HP,
                 player() ? player()->hitPoints() : 4);
  } else if (PlayerRole* p = player()) {
    p->SetHitPoints(pr.HP);
  }
  GoToStage(header.Stage_);
  log::Info("Loaded!");
  return true;
}

void Management::OnApplicationPause(bool paused) {
  if (paused && loadableStage) log::Info("Paused");
}

}  // namespace hush
