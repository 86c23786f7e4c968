#include "player/Player.h"

#include <algorithm>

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

void SetLocalYaw(GameObject& o, float yaw) {
  Vec3 e = o.transform().localEulerAngles();
  e.y = yaw;
  o.transform().SetLocalEulerAngles(e);
}

}  // namespace

void Player::Reflect(TypeBuilder<Player>& t) {
  t.Field("HP", &Player::HP)
      .Field("alive", &Player::alive)
      .Field("_AutomaticHPRegain", &Player::_AutomaticHPRegain)
      .Field("_HeadBobSpeed", &Player::_HeadBobSpeed)
      .Field("isMoving", &Player::isMoving)
      .Field("_IsStanding", &Player::_IsStanding)
      .Field("useVR", &Player::useVR)
#if HUSH_HAS_AUDIO
      .Field("DeathSound", &Player::DeathSound)
      .Field("HitSound1", &Player::HitSound1)
      .Field("HitSound2", &Player::HitSound2)
      .Field("HitSound3", &Player::HitSound3)
#endif
      .Field("_Voice", &Player::_Voice)
      .Field("_Heartbeat", &Player::_Heartbeat)
      .Field("_DmgFX1", &Player::_DmgFX1)
      .Field("_DmgFX2", &Player::_DmgFX2)
      .Field("_DmgFX3", &Player::_DmgFX3)
      .Field("_ScreenFades", &Player::_ScreenFades)
      .Field("_Reticle", &Player::_Reticle)
      .Field("_ReticleSprite", &Player::_ReticleSprite)
      .Field("_Interface", &Player::_Interface)
      .Field("_TouchControls", &Player::_TouchControls)
      .Field("_EyesTransform", &Player::_EyesTransform)
      .Field("_HeadTransform", &Player::_HeadTransform)
      .Field("_BodyTransform", &Player::_BodyTransform)
      .Field("_Shoulder", &Player::_Shoulder)
      .Field("_InitialYHeadPosition", &Player::_InitialYHeadPosition)
      .Field("_InitialCCHeight", &Player::_InitialCCHeight)
      .Field("_mc", &Player::_mc)
      .Field("_RBCC", &Player::_RBCC)
      .Field("_Interactions", &Player::_Interactions)
      .Field("_Settings", &Player::_Settings);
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
    _EyesTransform = camera->parent();
    _HeadTransform = _EyesTransform ? _EyesTransform->parent() : nullptr;
    _BodyTransform = _HeadTransform ? _HeadTransform->parent() : nullptr;
  }
  if (!_HeadTransform) _HeadTransform = root.Find("Body/Head");
  if (!_BodyTransform) _BodyTransform = root.Find("Body");
  if (_HeadTransform) _InitialYHeadPosition = _HeadTransform->transform().localPosition().y;
  cc_ = CapsuleHandle::On(&root);
  _InitialCCHeight = cc_.height();
  _RBCC = GetComponent<RBCharacterController>();
  if (Component* i = FirstBelow<InteractionHooks>(root)) _Interactions = i;
  if (_BodyTransform) _Shoulder = _BodyTransform->Find("Shoulder");
  _Interface = root.Find("Interface");

  // The overlays are sized by their canvas in the renderer; here they are only found.
  if (camera) {
    const char* names[] = {"FXCanvas/Damage1", "FXCanvas/Damage2", "FXCanvas/Damage3"};
    Ref<Component>* slots[] = {&_DmgFX1, &_DmgFX2, &_DmgFX3};
    for (int i = 0; i < 3; ++i) {
      if (GameObject* d = camera->Find(names[i])) {
        for (Component* c : d->GetComponents<Component>()) {
          if (dynamic_cast<ImageFadeHooks*>(c)) *slots[i] = c;
        }
      }
    }
  }
  _ScreenFades.clear();
  for (Component* c : root.GetComponentsInChildren<Component>(true)) {
    if (dynamic_cast<ScreenFadeHooks*>(c)) _ScreenFades.emplace_back(c);
  }
  if (Component* r = FirstBelow<ReticleHooks>(root)) _Reticle = r;
  if (Component* r = FirstBelow<ReticleSpriteHooks>(root)) _ReticleSprite = r;

  FindSettings();
  if (!useVR) {
    playrAnimator_ = AnimatorHandle::On(_BodyTransform.get());
    camAnimator_ = AnimatorHandle::On(_EyesTransform.get());
    if (_Interface) _TouchControls = _Interface->Find("TouchControls");
  }
  if (GameObject* arm = _Shoulder ? _Shoulder->Find("Arm") : nullptr)
    HandAnimator_ = AnimatorHandle::On(arm);

  if (_AutomaticHPRegain) StartRoutine(HealingRoutine());
  cc_.SetEnabled(false);
  DisableControls(true);
  if (engine().scenes().activeSceneName() == "Level_1") PlayAnimation("MapIdle", false);
}

void Player::FindSettings() {
  if (GameObject* s = engine().FindWithTag("Settings")) {
    if (Settings* settings = s->GetComponent<Settings>()) {
      _Settings = settings;
      useVR = settings->useVR;
    }
  }
}

void Player::Start() {
  // A settings object later in the scene file was not active yet at Awake.
  if (!_Settings) FindSettings();
}

void Player::Update() {
  if (!alive || !isMoving) return;
  const float speed = glm::length(cc_.velocity()) * _HeadBobSpeed;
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
  if (!_Interface) return;
  if (GameObject* child = _Interface->Find(name)) child->SetActive(true);
}

void Player::SetUpVrCommon() {
  if (auto* i = As<InteractionHooks>(_Interactions))
    i->SetInteractionDistance(i->interactionDistance() + kVrReachBonus);
  // No animation may move the head-tracked camera.
  AnimatorHandle::On(_EyesTransform.get()).DestroyAnimator();
  camAnimator_ = AnimatorHandle();
  ActivateInterfaceChild("VRMenu");
}

void Player::InitControlsDeveloper() {
  if (auto* i = As<InteractionHooks>(_Interactions)) {
    i->SetInputMode(0);
    i->SetActionKey(kKeyE);
  }
  SetUpMovement(MovementKind::Controller);
  if (GameObject* cam = camera_.get(); cam && !cam->GetComponent<EditorMouseLook>())
    cam->AddComponent<EditorMouseLook>();
}

void Player::InitControlsTouchscreen() {
  if (auto* i = As<InteractionHooks>(_Interactions)) i->SetInputMode(1);
  SetUpMovement(MovementKind::Touch);
  ActivateInterfaceChild("TouchControls");
}

void Player::InitControlsVR() {
  if (auto* i = As<InteractionHooks>(_Interactions)) i->SetInputMode(2);
  SetUpVrCommon();
  SetUpMovement(MovementKind::VR);
  for (Component* c : gameObject().GetComponents<Component>()) {
    if (auto* m = dynamic_cast<MovementHooks*>(c); m && m->movementKind() == MovementKind::VR)
      m->SetUseTouchButton(false);
  }
  if (auto* s = As<ReticleSpriteHooks>(_ReticleSprite)) s->SetSpeed(s->speed() / 3.5f);
}

void Player::InitControlsVRTouch() {
  if (auto* i = As<InteractionHooks>(_Interactions)) i->SetInputMode(3);
  SetUpVrCommon();
  SetUpMovement(MovementKind::VR);
  for (Component* c : gameObject().GetComponents<Component>()) {
    if (auto* m = dynamic_cast<MovementHooks*>(c); m && m->movementKind() == MovementKind::VR)
      m->SetUseTouchButton(false);
  }
}

void Player::InitControlsVRGamepad() {
  if (auto* i = As<InteractionHooks>(_Interactions)) i->SetInputMode(4);
  SetUpVrCommon();
  SetUpMovement(MovementKind::Controller);
  ControllerBindings b;
  if (Settings* s = _Settings.get()) {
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
  if (_RBCC) _RBCC->_dampXMovement = true;
}

void Player::InitControlsOculusVR() {
  if (auto* i = As<InteractionHooks>(_Interactions)) i->SetInputMode(5);
  SetUpVrCommon();
  SetUpMovement(MovementKind::Oculus);
  if (_RBCC) _RBCC->_dampXMovement = true;
}

void Player::EnableControls() {
  if (_Interface && !_Interface->activeSelf()) _Interface->SetActive(true);
  if (auto* r = As<ReticleHooks>(_Reticle)) r->SetReticleActive(true);
  if (_RBCC) _RBCC->active = true;
  isMoving = true;
}

void Player::DisableControls(bool _disableInterface) {
  if (_disableInterface) {
    if (_Interface) _Interface->SetActive(false);
    if (auto* r = As<ReticleHooks>(_Reticle)) r->HideReticle();
  }
  if (_RBCC) _RBCC->active = false;
  StopMoving();
  if (_RBCC) _RBCC->WalkSpeed();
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
  for (const Ref<Component>& f : _ScreenFades) {
    auto* fade = As<ScreenFadeHooks>(f);
    if (!fade) continue;
    fade->SetFadeTime(seconds);
    if (close) {
      fade->FadeOut();
    } else {
      fade->FadeIn();
    }
  }
  if (auto* r = As<ReticleHooks>(_Reticle)) {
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
  if (_Heartbeat) SceneAudio::Play(*_Heartbeat);
}
void Player::HeartbeatStop() {
  if (_Heartbeat) SceneAudio::Stop(*_Heartbeat);
}
void Player::HeartbeatAddVolume(float delta) {
  if (_Heartbeat)
    SceneAudio::SetVolume(*_Heartbeat,
                          std::clamp(SceneAudio::Volume(*_Heartbeat) + delta, 0.f, 1.f));
}

void Player::PlayRandomHitSound() {
  const int pick = engine().random().Range(0, 3);
#if HUSH_HAS_AUDIO
  const ClipRef* clips[] = {&HitSound1, &HitSound2, &HitSound3};
  if (AudioSource* voice = _Voice ? _Voice->GetComponent<AudioSource>() : nullptr)
    voice->PlayOneShot(*clips[pick]);
#else
  (void)pick;
#endif
}

void Player::PlayDeathSound() {
#if HUSH_HAS_AUDIO
  if (AudioSource* voice = _Voice ? _Voice->GetComponent<AudioSource>() : nullptr)
    voice->PlayOneShot(DeathSound);
#endif
}

void Player::SetOverlaysOpaque() {
  for (const Ref<Component>* o : {&_DmgFX1, &_DmgFX2, &_DmgFX3}) {
    if (auto* f = As<ImageFadeHooks>(*o)) f->SetAlpha(1.0f);
  }
}

void Player::DamageEffect(int hp) {
  switch (hp) {
    case 3:
      if (auto* f = As<ImageFadeHooks>(_DmgFX1)) f->FadeIn();
      HeartbeatPlay();
      break;
    case 2:
      if (auto* f = As<ImageFadeHooks>(_DmgFX2)) f->FadeIn();
      HeartbeatAddVolume(0.2f);
      break;
    case 1:
      if (auto* f = As<ImageFadeHooks>(_DmgFX3)) f->FadeIn();
      HeartbeatAddVolume(0.2f);
      break;
    default:
      break;
  }
}

void Player::HealingEffect(int hp) {
  switch (hp) {
    case 2:
      HeartbeatAddVolume(-0.2f);
      if (auto* f = As<ImageFadeHooks>(_DmgFX3)) f->FadeOut();
      break;
    case 3:
      HeartbeatAddVolume(-0.2f);
      if (auto* f = As<ImageFadeHooks>(_DmgFX2)) f->FadeOut();
      break;
    case 4:
      HeartbeatStop();
      if (auto* f = As<ImageFadeHooks>(_DmgFX1)) f->FadeOut();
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

void Player::GetHit(int _Strength) {
  if (!alive) return;
  if (Settings* s = _Settings.get()) {
    if (s->difficulty == 3) {
      _Strength += 1;
    } else if (s->difficulty == 1 && _Strength > 1) {
      _Strength -= 1;
    }
  }
  HP -= _Strength;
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
  PlayRandomHitSound();
  DisableControls(true);
  PlayAnimation("CamHit", true);
  if (auto* f = As<ImageFadeHooks>(_DmgFX1)) f->FadeIn();
  HeartbeatPlay();
  HP = 3;
  StartStageSequence(false);
}

void Player::GetHitGhost(int _Strength) {
  log::Info("GetHitGhost");
  if (!alive) return;
  HP -= _Strength;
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
  HP = std::min(HP + _addHP, 4);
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
  if (camAnimator_) co_await Wait(lengthFactor * camAnimator_.currentStateLength());
}

Routine Player::WakeUpRoutine() {
  HeartbeatPlay();
  PlayAnimation("MapWakeUp", true);
  if (camAnimator_) co_await WaitForCameraState("MapWakeUp", 0.2f);
  ControllersOn();
}

Routine Player::RespawnRoutine() {
  if (!useVR) {
    if (auto* f = As<ImageFadeHooks>(_DmgFX1)) f->FadeIn();
  }
  HeartbeatPlay();
  PlayAnimation("WakeUp", false);
  OpenEyes();
  if (camAnimator_) co_await WaitForCameraState("WakeUp", 1.0f);
  ControllersOn();
}

// --- placing and turning ------------------------------------------------------------------

void Player::SetNewPosition(const Vec3& _NextPosition) {
  Vec3 p = _NextPosition;
  Vec3 hit;
  std::string name;
  if (CapsuleHandle::RaycastDown(engine(), _NextPosition, 100.0f, hit, name)) {
    log::Info("{}", name);
    p.y = hit.y + 0.5f * cc_.height() + cc_.skinWidth();
  }
  transform().SetPosition(p);
}

void Player::SetCameraYRotation(float _TargetYEuler) {
  if (useVR) {
    // Head tracking keeps the camera's own yaw, so the root turns by the difference.
    const float cameraYaw = camera_ ? camera_->transform().eulerAngles().y : 0.0f;
    transform().Rotate(Vec3(0, (_TargetYEuler - cameraYaw) + 180.0f, 0), Space::World);
    return;
  }
  if (_HeadTransform) SetLocalYaw(*_HeadTransform, _TargetYEuler);
}

void Player::ResetCamera() {
  if (_HeadTransform) SetLocalYaw(*_HeadTransform, 0.0f);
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
  if (!_IsStanding) return;
  if (_RBCC) _RBCC->_StaticY = false;
  const float bodyY = _BodyTransform ? _BodyTransform->transform().localPosition().y : 0.0f;
  if (_HeadTransform)
    _HeadTransform->transform().SetLocalPosition(Vec3(0, _crouchHeight - bodyY, 0));
  cc_.SetHeight(_crouchHeight);
  _IsStanding = false;
}

void Player::Stand() {
  if (_IsStanding) return;
  if (_RBCC) _RBCC->_StaticY = true;
  if (_HeadTransform)
    _HeadTransform->transform().SetLocalPosition(Vec3(0, _InitialYHeadPosition, 0));
  cc_.SetHeight(_InitialCCHeight);
  _IsStanding = true;
}

void Player::SwitchStanding() {
  if (_IsStanding) {
    Crouch(0.4f);
  } else {
    Stand();
  }
}

void Player::ShowHands() {
  if (!_Shoulder) return;
  for (Component* c : _Shoulder->GetComponentsInChildren<Component>(true)) {
    if (auto* h = dynamic_cast<HandItemHooks*>(c)) h->Show();
  }
}

void Player::HideHands() {
  if (!_Shoulder) return;
  for (Component* c : _Shoulder->GetComponentsInChildren<Component>(true)) {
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
  if (_TouchControls) _TouchControls->SetActive(true);
}

}  // namespace hush
