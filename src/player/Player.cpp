#include "player/Player.h"

#include <algorithm>
#include <limits>

#include "core/InteractionHooks.h"
#include "core/SceneAudio.h"
#include "core/Settings.h"
#include "core/Stages.h"
#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "player/EditorMouseLook.h"
#include "player/HandItemHooks.h"
#include "player/ImageFadeHooks.h"
#include "player/MainCameraHooks.h"
#include "player/MovementHooks.h"
#include "player/RBCharacterController.h"
#include "player/ReticleHooks.h"
#include "player/ReticleSpriteHooks.h"
#include "player/ScreenFadeHooks.h"

#if HUSH_HAS_AUDIO
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipField.h"
#endif
#if HUSH_HAS_INPUT
#include "platform/input/KeyCode.h"
#endif

namespace hush {
namespace {

constexpr float kVrReachBonus = 0.45f;
// The action key of the developer mode.
#if HUSH_HAS_INPUT
constexpr int kKeyE = static_cast<int>(KeyCode::E);
#else
constexpr int kKeyE = 'e';
#endif
// How long a wake-up waits for its camera animation before giving control anyway: a
// controller without the state must not leave the player frozen.
constexpr float kStateWaitLimit = 5.0f;
// Longest cross-fade of the walking animations (to "Idle"), seconds.
constexpr float kHandOverFade = 0.3f;

template <typename I>
I* As(const Ref<Component>& r) {
  return dynamic_cast<I*>(r.get());
}

template <typename I>
Component* FirstBelow(GameObject& root) {
  for (Component* c : root.GetComponentsInChildren<Component>(true)) {
    if (dynamic_cast<I*>(c)) return c;
  }
  return nullptr;
}

GameObject* FindTagged(GameObject& root, std::string_view tag) {
  if (root.CompareTag(tag)) return &root;
  for (GameObject* c : root.children()) {
    if (GameObject* f = FindTagged(*c, tag)) return f;
  }
  return nullptr;
}

// a + b, held at the ends of int instead of overflowing.
int SaturatingAdd(int a, int b) {
  int sum;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

// Damage below 0 would heal (and INT_MIN cannot even be negated): refused.
bool ValidStrength(const char* what, int strength) {
  if (strength >= 0) return true;
  log::Warning("Player.{}: strength {} is below 0; ignored", what, strength);
  return false;
}

void SetLocalYaw(GameObject& o, float yaw) {
  Vec3 e = o.transform().localEulerAngles();
  e.y = yaw;
  o.transform().SetLocalEulerAngles(e);
}

}  // namespace

void Player::Reflect(TypeBuilder<Player>& t) {
  t.Field("HP", &Player::HP)
      .Field("alive", &Player::alive)
      .Field("_AutomaticHPRegain", &Player::AutomaticHPRegain_)
      .Field("_HeadBobSpeed", &Player::HeadBobSpeed_)
      .Field("isMoving", &Player::isMoving)
      .Field("_IsStanding", &Player::IsStanding_)
      .Field("useVR", &Player::useVR)
#if HUSH_HAS_AUDIO
      .Field("DeathSound", &Player::DeathSound)
      .Field("HitSound1", &Player::HitSound1)
      .Field("HitSound2", &Player::HitSound2)
      .Field("HitSound3", &Player::HitSound3)
#endif
      .Field("_Voice", &Player::Voice_)
      .Field("_Heartbeat", &Player::Heartbeat_)
      .Field("_DmgFX1", &Player::DmgFX1_)
      .Field("_DmgFX2", &Player::DmgFX2_)
      .Field("_DmgFX3", &Player::DmgFX3_)
      .Field("_ScreenFades", &Player::ScreenFades_)
      .Field("_Reticle", &Player::Reticle_)
      .Field("_ReticleSprite", &Player::ReticleSprite_)
      .Field("_Interface", &Player::Interface_)
      .Field("_TouchControls", &Player::TouchControls_)
      .Field("_EyesTransform", &Player::EyesTransform_)
      .Field("_HeadTransform", &Player::HeadTransform_)
      .Field("_BodyTransform", &Player::BodyTransform_)
      .Field("_Shoulder", &Player::Shoulder_)
      .Field("_InitialYHeadPosition", &Player::InitialYHeadPosition_)
      .Field("_InitialCCHeight", &Player::InitialCCHeight_)
      .Field("_mc", &Player::_mc)
      .Field("_RBCC", &Player::RBCC_)
      .Field("_Interactions", &Player::Interactions_)
      .Field("_Settings", &Player::Settings_);
  t.Method("InitControlsDeveloper", &Player::InitControlsDeveloper)
      .Method("InitControlsTouchscreen", &Player::InitControlsTouchscreen)
      .Method("InitControlsVR", &Player::InitControlsVR)
      .Method("InitControlsVRTouch", &Player::InitControlsVRTouch)
      .Method("InitControlsVRGamepad", &Player::InitControlsVRGamepad)
      .Method("InitControlsOculusVR", &Player::InitControlsOculusVR)
      .Method("EnableControls", &Player::EnableControls)
      .Method("DisableControls", &Player::DisableControls)
      .Method("StartMoving", &Player::StartMoving)
      .Method("StopMoving", &Player::StopMoving)
      .Method("GetHit", &Player::GetHit)
      .Method("GetHitSlendra", &Player::GetHitSlendra)
      .Method("GetHitGhost", &Player::GetHitGhost)
      .Method("RegainHealth", &Player::RegainHealth)
      .Method("Startup", &Player::Startup)
      .Method("CloseEyes", &Player::CloseEyes)
      .Method("OpenEyes", &Player::OpenEyes)
      .Method("CloseEyesFast", &Player::CloseEyesFast)
      .Method("OpenEyesFast", &Player::OpenEyesFast)
      .Method("SetNewPosition", &Player::SetNewPosition)
      .Method("SetCameraYRotation", &Player::SetCameraYRotation)
      .Method("ResetCamera", &Player::ResetCamera)
      .Method("Crouch", &Player::Crouch)
      .Method("Stand", &Player::Stand)
      .Method("SwitchStanding", &Player::SwitchStanding)
      .Method("ShowHands", &Player::ShowHands)
      .Method("HideHands", &Player::HideHands)
      .Method("StartCamFX", &Player::StartCamFX)
      .Method("StopCamFX", &Player::StopCamFX)
      .Method("WakeEnd", &Player::WakeEnd);
}

// --- creation and frame -------------------------------------------------------------------

void Player::Awake() {
  GameObject& root = gameObject();
  GameObject* camera = FindTagged(root, "MainCamera");
  if (!camera) log::Error("Player: no camera tagged \"MainCamera\" below {}", root.path());
  camera_ = camera;
  if (camera) {
    if (Component* mc = FirstBelow<MainCameraHooks>(*camera)) _mc = mc;
    EyesTransform_ = camera->parent();
    HeadTransform_ = EyesTransform_ ? EyesTransform_->parent() : nullptr;
    BodyTransform_ = HeadTransform_ ? HeadTransform_->parent() : nullptr;
  }
  if (!HeadTransform_) HeadTransform_ = root.Find("Body/Head");
  if (!BodyTransform_) BodyTransform_ = root.Find("Body");
  if (HeadTransform_) InitialYHeadPosition_ = HeadTransform_->transform().localPosition().y;
  cc_ = CapsuleHandle::On(&root);
  InitialCCHeight_ = cc_.height();
  RBCC_ = GetComponent<RBCharacterController>();
  if (Component* i = FirstBelow<InteractionHooks>(root)) Interactions_ = i;
  if (BodyTransform_) Shoulder_ = BodyTransform_->Find("Shoulder");
  Interface_ = root.Find("Interface");

  // The overlays are sized by their canvas in the renderer; here they are only found.
  if (camera) {
    const char* names[] = {"FXCanvas/Damage1", "FXCanvas/Damage2", "FXCanvas/Damage3"};
    Ref<Component>* slots[] = {&DmgFX1_, &DmgFX2_, &DmgFX3_};
    for (int i = 0; i < 3; ++i) {
      if (GameObject* d = camera->Find(names[i])) {
        for (Component* c : d->GetComponents<Component>()) {
          if (dynamic_cast<ImageFadeHooks*>(c)) *slots[i] = c;
        }
      }
    }
  }
  ScreenFades_.clear();
  for (Component* c : root.GetComponentsInChildren<Component>(true)) {
    if (dynamic_cast<ScreenFadeHooks*>(c)) ScreenFades_.emplace_back(c);
  }
  if (Component* r = FirstBelow<ReticleHooks>(root)) Reticle_ = r;
  if (Component* r = FirstBelow<ReticleSpriteHooks>(root)) ReticleSprite_ = r;

  FindSettings();
  if (!useVR) {
    playrAnimator_ = AnimatorHandle::On(BodyTransform_.get());
    camAnimator_ = AnimatorHandle::On(EyesTransform_.get());
    if (Interface_) TouchControls_ = Interface_->Find("TouchControls");
  }
  if (GameObject* arm = Shoulder_ ? Shoulder_->Find("Arm") : nullptr)
    HandAnimator_ = AnimatorHandle::On(arm);

  if (Heartbeat_) heartbeatVolume_ = SceneAudio::Volume(*Heartbeat_);
  if (AutomaticHPRegain_) StartRoutine(HealingRoutine());
  cc_.SetEnabled(false);
  DisableControls(true);
  if (engine().scenes().activeSceneName() == "Level_1") PlayAnimation("MapIdle", false);
}

void Player::FindSettings() {
  if (Settings* settings = Settings::Find(engine())) {
    Settings_ = settings;
    useVR = settings->useVR;
  }
}

void Player::Update() {
  if (!alive || !isMoving) return;
  if (engine().clock().time() < wakeUpEnds_) return;
  const float speed = glm::length(cc_.velocity()) * HeadBobSpeed_;
  playrAnimator_.SetSpeed(speed);
  camAnimator_.SetSpeed(speed);
  HandAnimator_.SetSpeed(speed);
}

// --- controls -----------------------------------------------------------------------------

void Player::SetUpMovement(MovementKind kind) {
  for (Component* c : gameObject().GetComponents<Component>()) {
    if (auto* m = dynamic_cast<MovementHooks*>(c)) c->SetEnabled(m->movementKind() == kind);
  }
}

void Player::ActivateInterfaceChild(const char* name) {
  if (!Interface_) return;
  if (GameObject* child = Interface_->Find(name)) child->SetActive(true);
}

void Player::SetUpVrCommon() {
  if (auto* i = As<InteractionHooks>(Interactions_))
    i->SetInteractionDistance(i->interactionDistance() + kVrReachBonus);
  // No animation may move the head-tracked camera.
  AnimatorHandle::On(EyesTransform_.get()).DestroyAnimator();
  camAnimator_ = AnimatorHandle();
  ActivateInterfaceChild("VRMenu");
}

void Player::InitControlsDeveloper() {
  if (auto* i = As<InteractionHooks>(Interactions_)) {
    i->SetInputMode(0);
    i->SetActionKey(kKeyE);
  }
  SetUpMovement(MovementKind::Controller);
  if (GameObject* cam = camera_.get(); cam && !cam->GetComponent<EditorMouseLook>())
    cam->AddComponent<EditorMouseLook>();
}

void Player::InitControlsTouchscreen() {
  if (auto* i = As<InteractionHooks>(Interactions_)) i->SetInputMode(1);
  SetUpMovement(MovementKind::Touch);
  ActivateInterfaceChild("TouchControls");
}

void Player::InitControlsVR() {
  if (auto* i = As<InteractionHooks>(Interactions_)) i->SetInputMode(2);
  SetUpVrCommon();
  SetUpMovement(MovementKind::VR);
  for (Component* c : gameObject().GetComponents<Component>()) {
    if (auto* m = dynamic_cast<MovementHooks*>(c); m && m->movementKind() == MovementKind::VR)
      m->SetUseTouchButton(false);
  }
  if (auto* s = As<ReticleSpriteHooks>(ReticleSprite_)) s->SetSpeed(s->speed() / 3.5f);
}

void Player::InitControlsVRTouch() {
  if (auto* i = As<InteractionHooks>(Interactions_)) i->SetInputMode(3);
  SetUpVrCommon();
  SetUpMovement(MovementKind::VR);
  for (Component* c : gameObject().GetComponents<Component>()) {
    if (auto* m = dynamic_cast<MovementHooks*>(c); m && m->movementKind() == MovementKind::VR)
      m->SetUseTouchButton(false);
  }
}

void Player::InitControlsVRGamepad() {
  if (auto* i = As<InteractionHooks>(Interactions_)) i->SetInputMode(4);
  SetUpVrCommon();
  SetUpMovement(MovementKind::Controller);
  ControllerBindings b;
  if (Settings* s = Settings_.get()) {
    b.useAxis = !s->yAxis.empty();
    if (b.useAxis) {
      b.xAxis = s->xAxis;
      b.xAxisInv = s->xAxisInv;
      b.yAxis = s->yAxis;
      b.yAxisInv = s->yAxisInv;
    } else {
      b.btnUp = s->btnUp;
      b.btnLeft = s->btnLeft;
      b.btnDown = s->btnDown;
      b.btnRight = s->btnRight;
    }
    b.btnFire1 = s->btnFire1;
    b.btnFire2 = s->btnFire2;
  }
  for (Component* c : gameObject().GetComponents<Component>()) {
    if (auto* m = dynamic_cast<MovementHooks*>(c);
        m && m->movementKind() == MovementKind::Controller)
      m->SetBindings(b);
  }
  if (RBCC_) RBCC_->_dampXMovement = true;
}

void Player::InitControlsOculusVR() {
  if (auto* i = As<InteractionHooks>(Interactions_)) i->SetInputMode(5);
  SetUpVrCommon();
  SetUpMovement(MovementKind::Oculus);
  if (RBCC_) RBCC_->_dampXMovement = true;
}

void Player::EnableControls() {
  if (Interface_ && !Interface_->activeSelf()) Interface_->SetActive(true);
  if (auto* r = As<ReticleHooks>(Reticle_)) r->SetReticleActive(true);
  if (RBCC_) RBCC_->active = true;
  isMoving = true;
}

void Player::DisableControls(bool _disableInterface) {
  if (_disableInterface) {
    if (Interface_) Interface_->SetActive(false);
    if (auto* r = As<ReticleHooks>(Reticle_)) r->HideReticle();
  }
  if (RBCC_) RBCC_->active = false;
  StopMoving();
  if (RBCC_) RBCC_->WalkSpeed();
}

void Player::StartMoving() {
  isMoving = true;
  if (playrAnimator_) {
    playrAnimator_.CrossFade("Motion", 0.2f);
    camAnimator_.CrossFade("Motion", 0.2f);
  }
  HandAnimator_.CrossFade("Motion", 0.2f);
}

void Player::StopMoving() {
  isMoving = false;
  if (playrAnimator_) {
    playrAnimator_.CrossFade("Idle", 0.3f);
    camAnimator_.CrossFade("Idle", 0.3f);
  }
  HandAnimator_.CrossFade("Idle", 0.3f);
}

void Player::PlayAnimation(std::string_view _animName, bool fade) {
  for (AnimatorHandle* a : {&playrAnimator_, &camAnimator_}) {
    if (!*a) continue;
    a->SetSpeed(1.0f);
    if (fade) {
      a->CrossFade(_animName, 0.3f);
    } else {
      a->Play(_animName);
    }
  }
}

// --- eyes ---------------------------------------------------------------------------------

void Player::FadeEyes(float seconds, bool close) {
  for (const Ref<Component>& f : ScreenFades_) {
    auto* fade = As<ScreenFadeHooks>(f);
    if (!fade) continue;
    fade->SetFadeTime(seconds);
    if (close) {
      fade->FadeOut();
    } else {
      fade->FadeIn();
    }
  }
  if (auto* r = As<ReticleHooks>(Reticle_)) {
    if (close) {
      r->HideReticle();
    } else {
      r->SetReticleActive(true);
    }
  }
}

void Player::CloseEyes() {
  FadeEyes(1.0f, true);
}
void Player::CloseEyesFast() {
  FadeEyes(0.1f, true);
}
void Player::OpenEyes() {
  FadeEyes(1.0f, false);
}
void Player::OpenEyesFast() {
  FadeEyes(0.1f, false);
}

// --- health -------------------------------------------------------------------------------

void Player::HeartbeatPlay() {
  if (Heartbeat_) SceneAudio::Play(*Heartbeat_);
}
void Player::HeartbeatStop() {
  if (Heartbeat_) SceneAudio::Stop(*Heartbeat_);
}
// The heartbeat follows the hit points, whichever values a hit or a heal skipped: silent at
// full health, from 3 down at the authored volume plus 0.2 for each further point lost.
void Player::HeartbeatFollow(int hp) {
  if (!Heartbeat_) return;
  if (hp >= 4) {
    SceneAudio::Stop(*Heartbeat_);
    SceneAudio::SetVolume(*Heartbeat_, heartbeatVolume_);
    return;
  }
  const float lost = static_cast<float>(3 - std::max(hp, 1));
  SceneAudio::SetVolume(*Heartbeat_, std::clamp(heartbeatVolume_ + 0.2f * lost, 0.f, 1.f));
  if (!SceneAudio::IsPlaying(*Heartbeat_)) SceneAudio::Play(*Heartbeat_);
}

void Player::PlayRandomHitSound() {
  const int pick = engine().random().Range(0, 3);
#if HUSH_HAS_AUDIO
  const ClipRef* clips[] = {&HitSound1, &HitSound2, &HitSound3};
  if (AudioSource* voice = Voice_ ? Voice_->GetComponent<AudioSource>() : nullptr)
    voice->PlayOneShot(*clips[pick]);
#else
  (void)pick;
#endif
}

void Player::PlayDeathSound() {
#if HUSH_HAS_AUDIO
  if (AudioSource* voice = Voice_ ? Voice_->GetComponent<AudioSource>() : nullptr)
    voice->PlayOneShot(DeathSound);
#endif
}

void Player::SetOverlaysOpaque() {
  for (const Ref<Component>* o : {&DmgFX1_, &DmgFX2_, &DmgFX3_}) {
    if (auto* f = As<ImageFadeHooks>(*o)) f->SetAlpha(1.0f);
  }
}

void Player::DamageEffect(int hp) {
  switch (hp) {
    case 3:
      if (auto* f = As<ImageFadeHooks>(DmgFX1_)) f->FadeIn();
      HeartbeatFollow(hp);
      break;
    case 2:
      if (auto* f = As<ImageFadeHooks>(DmgFX2_)) f->FadeIn();
      HeartbeatFollow(hp);
      break;
    case 1:
      if (auto* f = As<ImageFadeHooks>(DmgFX3_)) f->FadeIn();
      HeartbeatFollow(hp);
      break;
    default:
      break;
  }
}

void Player::HealingEffect(int hp) {
  switch (hp) {
    case 2:
      HeartbeatFollow(hp);
      if (auto* f = As<ImageFadeHooks>(DmgFX3_)) f->FadeOut();
      break;
    case 3:
      HeartbeatFollow(hp);
      if (auto* f = As<ImageFadeHooks>(DmgFX2_)) f->FadeOut();
      break;
    case 4:
      HeartbeatFollow(hp);
      if (auto* f = As<ImageFadeHooks>(DmgFX1_)) f->FadeOut();
      break;
    default:
      break;
  }
}

void Player::StartStageSequence(bool death) {
  GameObject* m = engine().FindWithTag("Management");
  Stages* stages = m ? m->GetComponent<Stages>() : nullptr;
  if (!stages) {
    log::Error("Player: no Stages on an object tagged \"Management\"; the {} sequence is skipped",
               death ? "death" : "respawn");
    return;
  }
  stages->StartRoutine(death ? stages->Death() : stages->Respawn());
}

void Player::GetHit(int Strength_) {
  if (!alive || !ValidStrength("GetHit", Strength_)) return;
  if (Settings* s = Settings_.get()) {
    if (s->difficulty == 3) {
      Strength_ = SaturatingAdd(Strength_, 1);
    } else if (s->difficulty == 1 && Strength_ > 1) {
      Strength_ -= 1;
    }
  }
  HP = SaturatingAdd(HP, -Strength_);
  if (HP <= 0) {
    alive = false;
    DisableControls(false);
    PlayDeathSound();
    HeartbeatStop();
    SetOverlaysOpaque();
    PlayAnimation("CamDeath", true);
    CloseEyes();
    StartStageSequence(true);
    return;
  }
  PlayRandomHitSound();
  DamageEffect(HP);
}

void Player::GetHitSlendra() {
  // A catch after death would hand the controls back to a dead player.
  if (!alive) return;
  PlayRandomHitSound();
  DisableControls(true);
  PlayAnimation("CamHit", true);
  if (auto* f = As<ImageFadeHooks>(DmgFX1_)) f->FadeIn();
  HP = 3;
  HeartbeatFollow(HP);
  StartStageSequence(false);
}

void Player::GetHitGhost(int Strength_) {
  log::Info("GetHitGhost");
  if (!alive || !ValidStrength("GetHitGhost", Strength_)) return;
  HP = SaturatingAdd(HP, -Strength_);
  if (HP <= 0) {
    alive = false;
    DisableControls(true);
    PlayDeathSound();
    HeartbeatStop();
    SetOverlaysOpaque();
    PlayAnimation("CamDeath", true);
    StartStageSequence(true);
    return;
  }
  PlayRandomHitSound();
  DisableControls(true);
  PlayAnimation("CamHit", true);
  DamageEffect(HP);
  StartStageSequence(false);
}

void Player::RegainHealth(int _addHP) {
  if (_addHP <= 0 || !alive) return;
  HP = std::min(SaturatingAdd(HP, _addHP), 4);
  HealingEffect(HP);
}

Routine Player::HealingRoutine() {
  for (;;) {
    if (HP <= 3 && alive) {
      co_await Wait(10.0f);
      if (alive) {
        HP = std::min(HP + 1, 4);
        HealingEffect(HP);
      }
    } else {
      co_await NextFrame();
    }
  }
}

// --- start-up and respawn -----------------------------------------------------------------

void Player::ControllersOn() {
  cc_.SetEnabled(true);
  EnableControls();
}

void Player::Startup(bool init) {
  if (engine().scenes().activeSceneName() == "Level_1") {
    StartRoutine(init ? WakeUpRoutine() : RespawnRoutine());
    return;
  }
  // The respawn closed the eyes, in every scene.
  if (!init) OpenEyes();
  ControllersOn();
}

Routine Player::WaitForCameraState(const char* state, float lengthFactor) {
  float waited = 0;
  while (camAnimator_ && !camAnimator_.IsInState(state)) {
    if (waited > kStateWaitLimit) {
      log::Warning("Player: the camera animator never reached \"{}\"; giving control anyway",
                   state);
      co_return;
    }
    co_await NextFrame();
    waited += engine().clock().deltaTime();
  }
  if (!camAnimator_) co_return;
  const float length = camAnimator_.currentStateLength();
  // Control may come before the end (at 20% of "MapWakeUp"); the clip still plays to its end
  // at its own speed rather than at the (zero) walking speed, which would freeze the view, and
  // so does the cross-fade its closing StartMoving event begins.
  wakeUpEnds_ = engine().clock().time() + length + kHandOverFade;
  co_await Wait(lengthFactor * length);
}

Routine Player::WakeUpRoutine() {
  HeartbeatPlay();
  PlayAnimation("MapWakeUp", true);
  if (camAnimator_) co_await WaitForCameraState("MapWakeUp", 0.2f);
  ControllersOn();
}

Routine Player::RespawnRoutine() {
  if (!useVR) {
    if (auto* f = As<ImageFadeHooks>(DmgFX1_)) f->FadeIn();
  }
  HeartbeatPlay();
  PlayAnimation("WakeUp", false);
  OpenEyes();
  if (camAnimator_) co_await WaitForCameraState("WakeUp", 1.0f);
  ControllersOn();
}

// --- placing and turning ------------------------------------------------------------------

void Player::SetNewPosition(const Vec3& NextPosition_) {
  Vec3 p = NextPosition_;
  Vec3 hit;
  std::string name;
  if (CapsuleHandle::RaycastDown(engine(), NextPosition_, 100.0f, hit, name, &gameObject())) {
    log::Info("{}", name);
    p.y = hit.y + 0.5f * cc_.height() + cc_.skinWidth();
  }
  transform().SetPosition(p);
}

void Player::SetCameraYRotation(float TargetYEuler_) {
  if (useVR) {
    // Head tracking keeps the camera's own yaw, so the root turns by the difference and the
    // view faces the target, as in the flat modes.
    const float cameraYaw = camera_ ? camera_->transform().eulerAngles().y : 0.0f;
    transform().Rotate(Vec3(0, TargetYEuler_ - cameraYaw, 0), Space::World);
    return;
  }
  if (HeadTransform_) SetLocalYaw(*HeadTransform_, TargetYEuler_);
}

void Player::ResetCamera() {
  if (HeadTransform_) SetLocalYaw(*HeadTransform_, 0.0f);
}

void Player::Teleport(GameObject* _target, bool crouch, float _crouchHeight, bool _lockMovement) {
  TeleportCoroutine.Stop();
  if (!_target) return;
  TeleportCoroutine = StartRoutine(TeleportRoutine(_target->transform().position(),
                                                   _target->transform().eulerAngles().y, crouch,
                                                   _crouchHeight, _lockMovement));
}

Routine Player::TeleportRoutine(Vec3 position, float yaw, bool crouch, float crouchHeight,
                                bool lockMovement) {
  DisableControls(false);
  CloseEyesFast();
  co_await Wait(0.1f);
  if (crouch) {
    Crouch(crouchHeight);
  } else {
    Stand();
  }
  SetNewPosition(position);
  SetCameraYRotation(yaw);
  co_await NextFixedStep();
  co_await Wait(0.3f);
  if (lockMovement) {
    HideHands();
  } else {
    EnableControls();
    ShowHands();
  }
  OpenEyesFast();
  co_await Wait(0.1f);
  co_await NextFrame();
}

void Player::Crouch(float _crouchHeight) {
  if (!IsStanding_) return;
  if (RBCC_) RBCC_->StaticY_ = false;
  const float bodyY = BodyTransform_ ? BodyTransform_->transform().localPosition().y : 0.0f;
  if (HeadTransform_)
    HeadTransform_->transform().SetLocalPosition(Vec3(0, _crouchHeight - bodyY, 0));
  cc_.SetHeight(_crouchHeight);
  IsStanding_ = false;
}

void Player::Stand() {
  if (IsStanding_) return;
  // The pin takes the height it starts at (the motor does that this frame). A crouch on the
  // ground sank the body, the pull holding the short capsule on the floor: standing up keeps
  // the feet where they are, or the tall capsule would start half in the floor.
  if (RBCC_) RBCC_->StaticY_ = true;
  const float crouched = std::max(cc_.height(), 2 * cc_.radius());
  const float standing = std::max(InitialCCHeight_, 2 * cc_.radius());
  Vec3 ground;
  std::string name;
  if (standing > crouched && CapsuleHandle::RaycastDown(engine(), transform().position(),
                                                        0.5f * crouched + cc_.skinWidth() + 0.05f,
                                                        ground, name, &gameObject()))
    transform().Translate(Vec3(0, 0.5f * (standing - crouched), 0), Space::World);
  if (HeadTransform_)
    HeadTransform_->transform().SetLocalPosition(Vec3(0, InitialYHeadPosition_, 0));
  cc_.SetHeight(InitialCCHeight_);
  IsStanding_ = true;
}

void Player::SwitchStanding() {
  if (IsStanding_) {
    Crouch(0.4f);
  } else {
    Stand();
  }
}

void Player::ShowHands() {
  if (!Shoulder_) return;
  for (Component* c : Shoulder_->GetComponentsInChildren<Component>(true)) {
    if (auto* h = dynamic_cast<HandItemHooks*>(c)) h->Show();
  }
}

void Player::HideHands() {
  if (!Shoulder_) return;
  for (Component* c : Shoulder_->GetComponentsInChildren<Component>(true)) {
    if (auto* h = dynamic_cast<HandItemHooks*>(c)) h->Hide();
  }
}

void Player::StartCamFX() {
  if (auto* mc = As<MainCameraHooks>(_mc)) mc->StartCamFX();
}
void Player::StopCamFX() {
  if (auto* mc = As<MainCameraHooks>(_mc)) mc->StopCamFX();
}

void Player::WakeEnd() {
  if (TouchControls_) TouchControls_->SetActive(true);
}

}  // namespace hush
