/*
 * Drives a level from its opening to its exit with routines that wait for fixed times. Awake takes
 * the settings and the roles on their object, Start looks up the scene's roles and begins
 * start-up, and NextStage turns a stage number into one of the StageN routines. Sounds and fades
 * run as routines of their own beside the sequence that starts them, so the waits in a sequence
 * must suit the lengths of its fades.
 */
#include "core/Stages.h"

#include <limits>

#include "core/Management.h"
#include "core/SaveSlots.h"
#include "core/SaveTypeGame.h"
#include "core/SaveTypePlayer.h"
#include "core/Settings.h"
#include "platform/analytics/Analytics.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/ListenerFade.h"
#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/save/SaveSerializer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "roles/OcclusionColliderRole.h"

namespace hush {
namespace {

constexpr const char* kLevel1 = "Level_1";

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
      .Field("_Attempt", &Stages::Attempt_)
      .Field("vrStartPosition", &Stages::vrStartPosition);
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

void Stages::Awake() {
  Management_ = GetComponent<Management>();
  FindSettings();
}

// Without settings VRMode_ stays false and the flat start-up path is taken. VRMode_ is a copy: a
// later change of useVR reaches Stage4 and FinishDeath, which read the settings themselves, but
// not Start.
void Stages::FindSettings() {
  if (Settings* settings = Settings::Find(engine())) {
    GameObject* s = &settings->gameObject();
    Settings_ = settings;
    VRMode_ = settings->useVR;
    AdService_ = FindRole<AdvertisingRole>(s);
    PP_ = FindRole<PostProcessingRole>(s);
  }
}

void Stages::Start() {
  FindRoles();
  if (VRMode_) PlaceVRPlayer();
  // In Level_1 the procedural generator calls Startup() once the area is built.
  if (!InLevel1(engine())) Startup();
}

void Stages::PlaceVRPlayer() {
  PlayerRole* p = player();
  GameObject* root = GoPlayer_.get();
  if (!p || !root) return;
  // Each level says where a VR player stands; without a marker, where every player does. The
  // head's own turn is undone either way, so the view faces along the start.
  const GameObject* at = vrStartPosition ? vrStartPosition.get() : root;
  // Both values are read before the calls below, because without a marker `at` is the player's own
  // root, which is about to be moved. Only the yaw is kept, so a marker's tilt has no effect.
  const Vec3 position = at->transform().position();
  const float yaw = at->transform().eulerAngles().y;
  p->ResetCamera();
  p->SetNewPosition(position);
  p->SetCameraYRotation(yaw);
}

void Stages::FindRoles() {
  // Says that a search was made, not that it found anything: NextStage and InitGhost search only
  // while this is false, whereas Startup searches again in Level_1 regardless.
  rolesFound_ = true;
  GoPlayer_ = engine().FindWithTag("Playr");
  player_ = FindRole<PlayerRole>(GoPlayer_.get());
  TouchMenu_ = FindRoleBelow<TouchMenuRole>(GoPlayer_.get());
  ghost_ = FindRole<GhostRole>(engine().FindWithTag("Ghost"));
  IntroMap_ = InLevel1(engine()) ? FindRole<LevelMapRole>(engine().FindWithTag("MapSystem"))
                                 : RoleRef<LevelMapRole>();
}

void Stages::Startup() {
  if (InLevel1(engine())) {
    // Again here: the generated area exists only now.
    FindRoles();
    GhostPositionsArea2_.clear();
    if (GameObject* area = engine().Find("ProcedualArea_2")) {
      // Collected first and hidden afterwards: the walk skips inactive objects, so hiding a marker
      // on the way would lose any marker nested below it.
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
  // In VR mode PlaceVRPlayer has already reset the camera and then set the yaw, which another
  // reset here could undo.
  if (!VRMode_) {
    if (PlayerRole* p = player()) p->ResetCamera();
  }
  if (Component* occ = FindRoleBelow<OcclusionColliderRole>(GoPlayer_.get()).component())
    occ->gameObject().SetActive(true);
  engine().System<AudioSystem>().SetListenerVolume(0.0f);
  StartRoutine(FadeAudioListener(true, 0.2f));
  co_await Wait(0.2f);

  engine().System<AudioSystem>().SetListenerVolume(1.0f);
  if (InLevel1(engine()) && IntroMap_) {
    IntroMap_->CreateMap();
    // A map destroyed while it is being built also ends the wait, so the player's start below
    // still comes.
    co_await WaitUntil([this] { return !IntroMap_ || IntroMap_->done(); });
  }
  co_await Wait(0.5f);

  if (PlayerRole* p = player()) p->Startup(true);
  co_await NextFrame();
}

// Starts the stage's routine without waiting for it. A positive number with no routine, such as 5,
// leaves `r` invalid: nothing starts, but the number is still logged.
void Stages::NextStage(int stage) {
  if (stage <= 0) return;
  // The game manager's Start may run the first stage before this component's Start.
  if (!rolesFound_) FindRoles();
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
  if (AdvertisingRole* ads = AdService_.get()) {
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
  // Startup hid these markers, and they are switched on before the ghost is told to gather its
  // positions. A marker destroyed since then reads as null and is passed over.
  for (const Ref<GameObject>& o : GhostPositionsArea2_) {
    if (o) o->SetActive(true);
  }
  if (GhostRole* ghost = ghost_.get()) {
    ghost->GetFollowPositions();
    ghost->CalcUsePositions();
  }
  co_await NextFrame();
}

// By the waits, the ghost ends at 1 s, the winning sound starts and the eyes close at 5 s, and the
// ending follows at 7 s. StopAudio waits 2 s as well, so the music stops at about the time the
// ending begins.
Routine Stages::Stage4() {
  engine().System<Analytics>().CustomEvent("Level_FullGameEnd");
  co_await Wait(1.0f);
  if (GhostRole* ghost = ghost_.get()) ghost->End();
  co_await Wait(4.0f);
  StartSound("Win", 0.5f);
  if (PlayerRole* p = player()) {
    p->CloseEyes();
    p->DisableControls(true);
  }
  StartRoutine(StopAudio("Music1", 1.0f));
  co_await Wait(2.0f);
  const bool vr = Settings_ && Settings_->useVR;
  TouchMenuRole* menu = TouchMenu_.get();
  if (vr || !menu) {
    // Without a touch menu (developer mode, or a player without one) the headset's end
    // scene is the only ending there is.
    StartRoutine(LoadLevel("Level_End_FullGame"));
  } else {
    if (PlayerRole* p = player()) p->EnableControls();
    menu->LoadGameEndMenu();
  }
  co_await NextFrame();
}

Routine Stages::Stage101() {
  std::string scene = kLevel1;
  if (Settings* s = Settings_.get()) {
    // The same save that Management::Load will continue, so its scene is the one loaded.
    SaveTypeGame header;
    // Read fills both records, but only the header's scene is used here. A slot that does not read
    // as Loaded gives Level_1 and leaves loadNextStage as it was.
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
  if (!rolesFound_) FindRoles();
  if (GhostRole* ghost = ghost_.get()) ghost->InitGhost(Settings_ ? Settings_->difficulty : 2);
}

// Without settings this goes to the end scene even when there is a touch menu, whereas Stage4
// would open the menu. The scene is loaded directly, not through LoadLevel, since Death and
// Respawn have already closed the eyes and faded the listener.
void Stages::FinishDeath() {
  if (PlayerRole* p = player()) p->EnableControls();
  TouchMenuRole* menu = TouchMenu_.get();
  if (!Settings_ || Settings_->useVR || !menu) {
    engine().scenes().LoadScene("Level_End_Death");
  } else {
    menu->LoadDeathMenu();
  }
}

// The blur comes at 0.6 s, the closed eyes at 1 s and the ending at 3 s. The listener's fade fills
// the first of the last two seconds.
Routine Stages::Death() {
  co_await Wait(0.6f);
  if (PostProcessingRole* pp = PP_.get()) pp->BlurOn();
  co_await Wait(0.4f);
  StartSound("Losing", 0.0f);
  if (PlayerRole* p = player()) p->CloseEyes();
  StartRoutine(FadeAudioListener(false, 1.0f));
  co_await Wait(2.0f);
  FinishDeath();
  co_await NextFrame();
}

// Attempt_ starts at 1 and is raised first, so the first catch gives 2, the second 3 and the third
// 4. Values 2 and 3 bring the player back; anything above 3 ends in FinishDeath. The limit check
// keeps the count from overflowing.
Routine Stages::Respawn() {
  if (Attempt_ < std::numeric_limits<int>::max()) ++Attempt_;
  // The catches of a visit, for whoever reads the log once the level is gone (an end scene).
  log::Info("Caught: catch {} of this visit", Attempt_ - 1);
  // Looked up before the waits and held as references, so an object destroyed in the meantime
  // reads as null below.
  Ref<GameObject> objects = engine().FindWithTag("Objects");
  Ref<GameObject> respawn = engine().FindWithTag("RespawnPosition");
  co_await Wait(0.6f);
  if (PostProcessingRole* pp = PP_.get()) pp->BlurOn();
  co_await Wait(0.4f);
  if (PlayerRole* p = player()) p->CloseEyes();
  StartRoutine(FadeAudioListener(false, 1.0f));
  co_await Wait(1.0f);

  engine().System<AudioSystem>().SetListenerVolume(0.0f);
  if (GhostRole* ghost = ghost_.get()) ghost->ResetPosition();
  if (Attempt_ > 3) {
    StartSound("Lose", 0.0f);
    co_await Wait(1.0f);
    FinishDeath();
    co_await NextFrame();
    co_return;
  }
  // The first catch uses Corpse1, respawn child 1 and yaw 270; the second uses Corpse2, child 2
  // and yaw 90. Child 0 is not used here.
  const bool first = Attempt_ < 3;
  const char* corpseName = first ? "Corpse1" : "Corpse2";
  const int pointIndex = first ? 1 : 2;
  const float yaw = first ? 270.0f : 90.0f;
  if (GameObject* o = objects.get(); o && GoPlayer_) {
    for (GameObject* c : o->children()) {
      if (c->name() != corpseName) continue;
      // The corpse takes the player's x and z but keeps its own height. This must come before
      // SetNewPosition below, or the corpse would lie at the respawn point instead of where the
      // player fell.
      const Vec3 at = GoPlayer_->transform().position();
      c->transform().SetPosition(Vec3(at.x, c->transform().position().y, at.z));
      break;
    }
  }
  PlayerRole* p = player();
  // Child 2 needs at least three children, hence the strict comparison. When the point is missing
  // only the move is left out; the turn, the hands and the restart still follow.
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

  if (PlayerRole* pl = player()) pl->Startup(false);
  if (PostProcessingRole* pp = PP_.get()) pp->BlurOff();
  StartRoutine(FadeAudioListener(true, 1.0f));
  co_await Wait(1.0f);

  engine().System<AudioSystem>().SetListenerVolume(1.0f);
  StartSound(first ? "WakeUp1" : "WakeUp2", 0.2f);
  co_await NextFrame();
}

// The name is taken by value because the routine still needs it after the caller's string is gone.
// The listener's fade takes 0.1 s, well inside the 1 s wait before the scene changes.
Routine Stages::LoadLevel(std::string Name_) {
  if (PlayerRole* p = player()) p->CloseEyes();
  StartRoutine(FadeAudioListener(false, 0.1f));
  co_await Wait(1.0f);
  engine().scenes().LoadScene(Name_);
  co_await NextFrame();
  // Still running: the scene is still this one, so the load failed (its error is logged).
  // The player must not be left blind and deaf in it.
  log::Warning("LoadLevel: \"{}\" could not be loaded; the level goes on", Name_);
  engine().System<AudioSystem>().SetListenerVolume(1.0f);
  if (PlayerRole* p = player()) p->OpenEyes();
}

Routine Stages::StartAudio(std::string name, float Time_) {
  GameObject* o = engine().Find(name);
  if (!o) {
    log::Warning("StartAudio: sound object \"{}\" not found", name);
    co_return;
  }
  AudioSource* source = o->GetComponent<AudioSource>();
  if (!source) {
    log::Warning("StartAudio: \"{}\" has no audio source", name);
    co_return;
  }
  if (source->isPlaying()) co_return;
  source->Stop();
  // The source's own volume is the fade's target, so it is read before being zeroed. Without a
  // fade time it is set back at once, since FadeAudio divides by its time.
  const float volume = source->volume;
  source->volume = 0.0f;
  source->Play();
  if (Time_ > 0) {
    StartRoutine(FadeAudio(o, volume, Time_));
  } else {
    source->volume = volume;
  }
}

Routine Stages::StopAudio(std::string name, float Time_) {
  GameObject* found = engine().Find(name);
  if (!found) {
    log::Warning("StopAudio: sound object \"{}\" not found", name);
    co_return;
  }
  Ref<AudioSource> source = found->GetComponent<AudioSource>();
  if (!source) {
    log::Warning("StopAudio: \"{}\" has no audio source", name);
    co_return;
  }
  // StartAudio takes the source's volume as its target, so the faded value must not stay behind.
  // It is put back only after Stop, so that the jump is not heard.
  const float volume = source->volume;
  if (Time_ > 0) {
    RoutineHandle fade = StartRoutine(FadeAudio(found, 0.0f, Time_));
    co_await Wait(2.0f);
    // A fade longer than the wait would go on lowering the restored volume.
    fade.Stop();
  }
  if (!source) co_return;
  source->Stop();
  source->volume = volume;
}

Routine Stages::FadeAudio(Ref<GameObject> volSource, float myValue, float myTime) {
  Ref<AudioSource> source = volSource ? volSource->GetComponent<AudioSource>() : nullptr;
  if (!source) co_return;
  const float start = source->volume;
  // `t` is the share of myTime that has passed, so the volume moves in a straight line from where
  // it stood: going from 0.6 to 0 over 1 s, it is 0.45 after 0.25 s. The source is checked each
  // frame because it may be destroyed during the fade.
  for (float t = 0; t < 1.0f;) {
    if (!source) co_return;
    source->volume = start + (myValue - start) * t;
    co_await NextFrame();
    t += engine().clock().deltaTime() / myTime;
  }
}

Routine Stages::FadeAudioListener(bool enable, float myTime) {
  return ListenerFade::Run(engine(), enable ? 1.0f : 0.0f, myTime);
}

}  // namespace hush
