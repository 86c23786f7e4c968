#include "core/Stages.h"

#include "core/AdvertisingHooks.h"
#include "core/GhostHooks.h"
#include "core/LevelMapHooks.h"
#include "core/Management.h"
#include "core/OcclusionColliderHooks.h"
#include "core/PlayerHooks.h"
#include "core/PostProcessingHooks.h"
#include "core/SaveSlots.h"
#include "core/SaveTypeGame.h"
#include "core/SaveTypePlayer.h"
#include "core/SceneAudio.h"
#include "core/Settings.h"
#include "core/TouchMenuHooks.h"
#include "platform/analytics/Analytics.h"
#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/save/SaveSerializer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"

namespace hush {
namespace {

constexpr const char* kLevel1 = "Level_1";

template <typename I>
I* As(const Ref<Component>& r) {
  return dynamic_cast<I*>(r.get());
}

// The first component of `root` or below (inactive ones too) that implements I.
template <typename I>
Component* FindHook(GameObject& root) {
  for (Component* c : root.GetComponentsInChildren<Component>(true)) {
    if (dynamic_cast<I*>(c)) return c;
  }
  return nullptr;
}

template <typename I>
I* GhostHook(Engine& e) {
  GameObject* g = e.FindWithTag("Ghost");
  return g ? g->GetComponent<I>() : nullptr;
}

bool InLevel1(Engine& e) {
  return e.scenes().activeSceneName() == kLevel1;
}

}  // namespace

void Stages::Reflect(TypeBuilder<Stages>& t) {
  t.Field("_Management", &Stages::Management_)
      .Field("_Settings", &Stages::Settings_)
      .Field("_VRMode", &Stages::VRMode_)
      .Field("_PP", &Stages::PP_)
      .Field("_AdService", &Stages::AdService_)
      .Field("_GoPlayer", &Stages::GoPlayer_)
      .Field("_TouchMenu", &Stages::TouchMenu_)
      .Field("_IntroMap", &Stages::IntroMap_)
      .Field("_GhostPositionsArea2", &Stages::GhostPositionsArea2_)
      .Field("_Attempt", &Stages::Attempt_);
  t.Method("NextStage", &Stages::NextStage)
      .Method("Startup", &Stages::Startup)
      .Method("Death", &Stages::Death)
      .Method("Respawn", &Stages::Respawn)
      .Method("InitGhost", &Stages::InitGhost)
      .Method("StartAudio", &Stages::StartAudio)
      .Method("StopAudio", &Stages::StopAudio)
      .Method("FadeAudioListener", &Stages::FadeAudioListener)
      .Method("LoadLevel", &Stages::LoadLevel);
}

PlayerHooks* Stages::player() const {
  GameObject* p = GoPlayer_.get();
  return p ? p->GetComponent<PlayerHooks>() : nullptr;
}

void Stages::Awake() {
  Management_ = GetComponent<Management>();
  FindSettings();
}

void Stages::FindSettings() {
  GameObject* s = engine().FindWithTag("Settings");
  if (Settings* settings = s ? s->GetComponent<Settings>() : nullptr) {
    Settings_ = settings;
    VRMode_ = settings->useVR;
    AdService_ = dynamic_cast<Component*>(s->GetComponent<AdvertisingHooks>());
    PP_ = dynamic_cast<Component*>(s->GetComponent<PostProcessingHooks>());
  }
}

void Stages::Start() {
  // A settings object later in the scene file was not active yet at Awake.
  if (!Settings_) FindSettings();
  GoPlayer_ = engine().FindWithTag("Playr");
  if (GameObject* p = GoPlayer_.get()) TouchMenu_ = FindHook<TouchMenuHooks>(*p);
  if (!InLevel1(engine())) {
    Startup();
    return;
  }
  if (GameObject* map = engine().FindWithTag("MapSystem"))
    IntroMap_ = dynamic_cast<Component*>(map->GetComponent<LevelMapHooks>());
  if (VRMode_) {
    if (PlayerHooks* p = player()) {
      p->ResetCamera();
      p->SetNewPosition(Vec3(-66.17f, -0.5f, 88.93f));
      p->SetCameraYRotation(90.0f);
    }
  }
  // In Level_1 the procedural generator calls Startup() once the area is built.
}

void Stages::Startup() {
  if (InLevel1(engine())) {
    GhostPositionsArea2_.clear();
    if (GameObject* area = engine().Find("ProcedualArea_2")) {
      std::vector<GameObject*> found;
      auto walk = [&](GameObject& o, auto& self) -> void {
        if (!o.activeInHierarchy()) return;
        if (o.CompareTag("GhostPositions")) found.push_back(&o);
        for (GameObject* c : o.children()) self(*c, self);
      };
      walk(*area, walk);
      for (GameObject* o : found) {
        GhostPositionsArea2_.emplace_back(o);
        o->SetActive(false);
      }
    }
  }
  StartRoutine(StartupRoutine());
}

Routine Stages::StartupRoutine() {
  if (Settings* s = Settings_.get()) s->UpdateGraphics();
  if (!VRMode_) {
    if (PlayerHooks* p = player()) p->ResetCamera();
  }
  if (GameObject* p = GoPlayer_.get()) {
    if (Component* occ = FindHook<OcclusionColliderHooks>(*p)) occ->gameObject().SetActive(true);
  }
  SceneAudio::SetListenerVolume(engine(), 0.0f);
  StartRoutine(FadeAudioListener(true, 0.2f));
  co_await Wait(0.2f);

  SceneAudio::SetListenerVolume(engine(), 1.0f);
  LevelMapHooks* map = As<LevelMapHooks>(IntroMap_);
  if (InLevel1(engine()) && map) {
    map->CreateMap();
    Ref<Component> mapRef = IntroMap_;
    co_await WaitUntil([mapRef] {
      auto* m = As<LevelMapHooks>(mapRef);
      return !m || m->done();
    });
  }
  co_await Wait(0.5f);

  if (PlayerHooks* p = player()) p->Startup(true);
  co_await NextFrame();
}

void Stages::NextStage(int stage) {
  if (stage <= 0) return;
  Routine r;
  switch (stage) {
    case 1:
      r = Stage1();
      break;
    case 2:
      r = Stage2();
      break;
    case 3:
      r = Stage3();
      break;
    case 4:
      r = Stage4();
      break;
    case 101:
      r = Stage101();
      break;
    case 102:
      r = Stage102();
      break;
    case 103:
      r = Stage103();
      break;
    case 104:
      r = Stage104();
      break;
    default:
      break;
  }
  if (r.valid()) StartRoutine(std::move(r));
  log::Info("Go To Stage {}", stage);
}

void Stages::StartSound(const char* name, float time) {
  StartRoutine(StartAudio(name, time));
}

Routine Stages::Stage1() {
  if (Management* m = Management_.get()) m->Save();
  engine().System<Analytics>().CustomEvent("Level_1_1");
  if (auto* ads = As<AdvertisingHooks>(AdService_)) {
    ads->showInterstitial();
    co_await Wait(0.5f);
  }
  StartSound("Music1", 3.0f);
  co_await NextFrame();
}

Routine Stages::Stage2() {
  InitGhost();
  co_await NextFrame();
}

Routine Stages::Stage3() {
  for (const Ref<GameObject>& o : GhostPositionsArea2_) {
    if (o) o->SetActive(true);
  }
  if (auto* ghost = GhostHook<GhostHooks>(engine())) {
    ghost->GetFollowPositions();
    ghost->CalcUsePositions();
  }
  co_await NextFrame();
}

Routine Stages::Stage4() {
  engine().System<Analytics>().CustomEvent("Level_FullGameEnd");
  co_await Wait(1.0f);
  if (auto* ghost = GhostHook<GhostHooks>(engine())) ghost->End();
  co_await Wait(4.0f);
  StartSound("Win", 0.5f);
  if (PlayerHooks* p = player()) {
    p->CloseEyes();
    p->DisableControls(true);
  }
  StartRoutine(StopAudio("Music1", 1.0f));
  co_await Wait(2.0f);
  const bool vr = Settings_ && Settings_->useVR;
  auto* menu = As<TouchMenuHooks>(TouchMenu_);
  if (vr || !menu) {
    // Without the touch menu (developer mode, or a build without menus) the headset's end
    // scene is the only ending there is.
    StartRoutine(LoadLevel("Level_End_FullGame"));
  } else {
    if (PlayerHooks* p = player()) p->EnableControls();
    menu->LoadGameEndMenu();
  }
  co_await NextFrame();
}

Routine Stages::Stage101() {
  std::string scene = kLevel1;
  if (Settings* s = Settings_.get()) {
    // The same save that Management::Load will continue, so its scene is the one loaded.
    SaveTypeGame header;
    SaveTypePlayer player;
    if (SaveSlots::Read(engine().System<SaveSerializer>().store(), s->SavegameSlot_, header,
                        player) == SaveSlots::Found::Loaded) {
      s->loadNextStage = true;
      scene = header.Scene_;
    }
  }
  StartRoutine(LoadLevel(scene));
  co_await NextFrame();
}

Routine Stages::Stage102() {
  StartRoutine(LoadLevel("MainMenu"));
  co_await NextFrame();
}

Routine Stages::Stage103() {
  const bool oculus = Settings_ && Settings_->OculusVR;
  StartRoutine(LoadLevel(oculus ? "Oculus_MainMenu" : "MainMenu"));
  co_await NextFrame();
}

Routine Stages::Stage104() {
  StartRoutine(LoadLevel("Level_2"));
  co_await NextFrame();
}

void Stages::InitGhost() {
  if (auto* ghost = GhostHook<GhostHooks>(engine()))
    ghost->InitGhost(Settings_ ? Settings_->difficulty : 2);
}

void Stages::FinishDeath() {
  if (PlayerHooks* p = player()) p->EnableControls();
  auto* menu = As<TouchMenuHooks>(TouchMenu_);
  if (!Settings_ || Settings_->useVR || !menu) {
    engine().scenes().LoadScene("Level_End_Death");
  } else {
    menu->LoadDeathMenu();
  }
}

Routine Stages::Death() {
  co_await Wait(0.6f);
  if (auto* pp = As<PostProcessingHooks>(PP_)) pp->BlurOn();
  co_await Wait(0.4f);
  StartSound("Losing", 0.0f);
  if (PlayerHooks* p = player()) p->CloseEyes();
  StartRoutine(FadeAudioListener(false, 1.0f));
  co_await Wait(2.0f);
  FinishDeath();
  co_await NextFrame();
}

Routine Stages::Respawn() {
  ++Attempt_;
  Ref<GameObject> objects = engine().FindWithTag("Objects");
  Ref<GameObject> respawn = engine().FindWithTag("RespawnPosition");
  co_await Wait(0.6f);
  if (auto* pp = As<PostProcessingHooks>(PP_)) pp->BlurOn();
  co_await Wait(0.4f);
  if (PlayerHooks* p = player()) p->CloseEyes();
  StartRoutine(FadeAudioListener(false, 1.0f));
  co_await Wait(1.0f);

  SceneAudio::SetListenerVolume(engine(), 0.0f);
  if (auto* ghost = GhostHook<GhostHooks>(engine())) ghost->ResetPosition();
  if (Attempt_ > 3) {
    StartSound("Lose", 0.0f);
    co_await Wait(1.0f);
    FinishDeath();
    co_await NextFrame();
    co_return;
  }
  const bool first = Attempt_ < 3;
  const char* corpseName = first ? "Corpse1" : "Corpse2";
  const int pointIndex = first ? 1 : 2;
  const float yaw = first ? 270.0f : 90.0f;
  if (GameObject* o = objects.get(); o && GoPlayer_) {
    for (GameObject* c : o->children()) {
      if (c->name() != corpseName) continue;
      const Vec3 at = GoPlayer_->transform().position();
      c->transform().SetPosition(Vec3(at.x, c->transform().position().y, at.z));
      break;
    }
  }
  PlayerHooks* p = player();
  if (GameObject* r = respawn.get(); r && r->childCount() > pointIndex) {
    if (p) p->SetNewPosition(r->child(pointIndex)->transform().position());
  } else {
    log::Warning(
        "Respawn: no object tagged \"RespawnPosition\" with a child {}; the player stays "
        "where it fell",
        pointIndex);
  }
  if (p) {
    p->SetCameraYRotation(yaw);
    p->ShowHands();
  }
  co_await Wait(0.5f);

  if (PlayerHooks* pl = player()) pl->Startup(false);
  if (auto* pp = As<PostProcessingHooks>(PP_)) pp->BlurOff();
  StartRoutine(FadeAudioListener(true, 1.0f));
  co_await Wait(1.0f);

  SceneAudio::SetListenerVolume(engine(), 1.0f);
  StartSound(first ? "WakeUp1" : "WakeUp2", 0.2f);
  co_await NextFrame();
}

Routine Stages::LoadLevel(std::string Name_) {
  if (PlayerHooks* p = player()) p->CloseEyes();
  StartRoutine(FadeAudioListener(false, 0.1f));
  co_await Wait(1.0f);
  engine().scenes().LoadScene(Name_);
  co_await NextFrame();
}

Routine Stages::StartAudio(std::string name, float Time_) {
  GameObject* o = engine().Find(name);
  if (!o) {
    log::Warning("StartAudio: sound object \"{}\" not found", name);
    co_return;
  }
  if (!SceneAudio::HasSource(*o)) {
    log::Warning("StartAudio: \"{}\" has no audio source", name);
    co_return;
  }
  if (SceneAudio::IsPlaying(*o)) co_return;
  SceneAudio::Stop(*o);
  const float volume = SceneAudio::Volume(*o);
  SceneAudio::SetVolume(*o, 0.0f);
  SceneAudio::Play(*o);
  if (Time_ > 0) {
    StartRoutine(FadeAudio(o, volume, Time_));
  } else {
    SceneAudio::SetVolume(*o, volume);
  }
}

Routine Stages::StopAudio(std::string name, float Time_) {
  GameObject* found = engine().Find(name);
  if (!found) {
    log::Warning("StopAudio: sound object \"{}\" not found", name);
    co_return;
  }
  if (!SceneAudio::HasSource(*found)) {
    log::Warning("StopAudio: \"{}\" has no audio source", name);
    co_return;
  }
  Ref<GameObject> o = found;
  const float volume = SceneAudio::Volume(*found);
  if (Time_ > 0) {
    StartRoutine(FadeAudio(o, 0.0f, Time_));
    co_await Wait(2.0f);
  }
  if (!o) co_return;
  SceneAudio::Stop(*o);
  SceneAudio::SetVolume(*o, volume);
}

Routine Stages::FadeAudio(Ref<GameObject> volSource, float myValue, float myTime) {
  if (!volSource) co_return;
  const float start = SceneAudio::Volume(*volSource);
  for (float t = 0; t < 1.0f;) {
    if (!volSource) co_return;
    SceneAudio::SetVolume(*volSource, start + (myValue - start) * t);
    co_await NextFrame();
    t += engine().clock().deltaTime() / myTime;
  }
}

Routine Stages::FadeAudioListener(bool enable, float myTime) {
  const float start = SceneAudio::ListenerVolume(engine());
  const float target = enable ? 1.0f : 0.0f;
  for (float t = 0; t < 1.0f;) {
    SceneAudio::SetListenerVolume(engine(), start + (target - start) * t);
    co_await NextFrame();
    t += engine().clock().deltaTime() / myTime;
  }
}

}  // namespace hush
