/*
 * Runs the player character: it finds the parts of the body, sets up one control mode, and handles
 * damage, healing, eye fades, animations, teleports and posture. Awake leaves the capsule and the
 * controls off; Startup turns them on, after a wake-up animation in Level_1 and at once elsewhere.
 * Hits lower HP, and the value reached picks the overlay and the heartbeat. A lethal hit clears
 * alive and starts the death sequence of Stages, while a survived catch starts its respawn
 * sequence. The isMoving flag decides whether walking speed drives the animators.
 */
#include "player/Player.h"

#include <algorithm>

#include "core/Settings.h"
#include "core/Stages.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipField.h"
#include "platform/base/Log.h"
#include "platform/base/Math.h"
#include "platform/input/KeyCode.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "platform/vr/VrRuntime.h"
#include "player/EditorMouseLook.h"
#include "player/RBCharacterController.h"
#include "roles/HandItemRole.h"

namespace hush {
namespace {

// Added to the interaction distance by SetUpVrCommon and taken off by SetUpFlatAfterHeadset. The
// two must stay paired, or the reach drifts with each change of mode.
constexpr float kVrReachBonus = 0.45f;
// The action key of the developer mode.
constexpr int kKeyE = static_cast<int>(KeyCode::E);
// How long a wake-up waits for its camera animation before giving control anyway: a
// controller without the state must not leave the player frozen.
constexpr float kStateWaitLimit = 5.0f;
// Longest cross-fade of the walking animations (to "Idle"), seconds.
constexpr float kHandOverFade = 0.3f;

Animator* AnimatorOn(GameObject* o) {
  return o ? o->GetComponent<Animator>() : nullptr;
}

void SetSpeed(const Ref<Animator>& a, float speed) {
  if (a) a->speed = speed;
}

void CrossFade(const Ref<Animator>& a, std::string_view state, float seconds) {
  if (a) a->CrossFadeInFixedTime(state, seconds);
}

GameObject* FindTagged(GameObject& root, std::string_view tag) {
  // The search goes depth first and tests the object itself before its children, so with several
  // tagged objects the first in child order wins.
  if (root.CompareTag(tag)) return &root;
  for (GameObject* c : root.children()) {
    if (GameObject* f = FindTagged(*c, tag)) return f;
  }
  return nullptr;
}

// The nearest collider straight down from `from`, passing through `self` and its children.
bool RaycastDownPast(Engine& e, const Vec3& from, float maxDistance, const GameObject& self,
                     RaycastHit& out) {
  std::vector<RaycastHit> hits;
  e.System<PhysicsWorld>().RaycastAll(from, Vec3(0, -1, 0), hits, maxDistance);
  // The first accepted hit is returned, so this relies on the list being ordered by distance.
  for (const RaycastHit& hit : hits) {
    const GameObject* o = hit.gameObject;
    // A hit that carries no object still counts as ground, which is why SetNewPosition tests the
    // object before it reads the name.
    if (o && (o == &self || o->IsChildOf(self))) continue;
    out = hit;
    return true;
  }
  return false;
}

// Damage below 0 would heal (and INT_MIN cannot even be negated): refused.
bool ValidStrength(const char* what, int strength) {
  // Zero passes. In GetHitGhost such a hit costs no points but still plays a sound and starts the
  // respawn sequence; in GetHit difficulty 3 raises it to 1.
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
      .Field("DeathSound", &Player::DeathSound)
      .Field("HitSound1", &Player::HitSound1)
      .Field("HitSound2", &Player::HitSound2)
      .Field("HitSound3", &Player::HitSound3)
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
  t.Plays<PlayerRole>();
}

// --- creation and frame -------------------------------------------------------------------

void Player::Awake() {
  GameObject& root = gameObject();
  GameObject* camera = FindTagged(root, "MainCamera");
  if (!camera) log::Error("Player: no camera tagged \"MainCamera\" below {}", root.path());
  camera_ = camera;
  if (camera) {
    _mc = FindRoleBelow<CameraEffectsRole>(camera);
    // The rig is read upwards from the camera: its parent is the eyes, then come the head and the
    // body. The fixed paths below fill in only what this climb did not find.
    EyesTransform_ = camera->parent();
    HeadTransform_ = EyesTransform_ ? EyesTransform_->parent() : nullptr;
    BodyTransform_ = HeadTransform_ ? HeadTransform_->parent() : nullptr;
  }
  if (!HeadTransform_) HeadTransform_ = root.Find("Body/Head");
  if (!BodyTransform_) BodyTransform_ = root.Find("Body");
  // This height and the capsule height below are the standing values that Stand restores, so they
  // have to be sampled before the first Crouch.
  if (HeadTransform_) InitialYHeadPosition_ = HeadTransform_->transform().localPosition().y;
  cc_ = root.GetComponent<CharacterController>();
  InitialCCHeight_ = cc_ ? cc_->height() : 0.0f;
  RBCC_ = GetComponent<RBCharacterController>();
  Interactions_ = FindRoleBelow<InteractionsRole>(&root);
  movements_ = FindRoles<MovementRole>(&root);
  if (BodyTransform_) Shoulder_ = BodyTransform_->Find("Shoulder");
  Interface_ = root.Find("Interface");

  // The overlays are sized by their canvas in the renderer; here they are only found.
  if (camera) {
    const char* names[] = {"FXCanvas/Damage1", "FXCanvas/Damage2", "FXCanvas/Damage3"};
    RoleRef<ImageFadeRole>* slots[] = {&DmgFX1_, &DmgFX2_, &DmgFX3_};
    for (int i = 0; i < 3; ++i) {
      // The paths are relative to the camera. A missing overlay leaves its slot empty, and the
      // damage code tests each slot before using it.
      if (GameObject* d = camera->Find(names[i])) *slots[i] = FindRole<ImageFadeRole>(d);
    }
  }
  ScreenFades_ = FindRoles<ScreenFadeRole>(&root, true);
  Reticle_ = FindRoleBelow<ReticleRole>(&root);
  ReticleSprite_ = FindRoleBelow<ReticleSpriteRole>(&root);

  // Must come before the test of useVR, because it copies that flag from the settings object.
  FindSettings();
  // In VR the body and camera animators are not fetched. The animation calls skip null animators,
  // and the wake-up routines then give control without waiting.
  if (!useVR) {
    playrAnimator_ = AnimatorOn(BodyTransform_.get());
    camAnimator_ = AnimatorOn(EyesTransform_.get());
    if (Interface_) TouchControls_ = Interface_->Find("TouchControls");
  }
  if (GameObject* arm = Shoulder_ ? Shoulder_->Find("Arm") : nullptr)
    HandAnimator_ = AnimatorOn(arm);

  // The authored volume is sampled before HeartbeatFollow starts changing it, and serves as the
  // base for its steps.
  if (AudioSource* s = Heartbeat_ ? Heartbeat_->GetComponent<AudioSource>() : nullptr)
    heartbeatVolume_ = s->volume;
  // The routine does not look at the flag itself, so changing the flag later neither starts nor
  // stops the healing.
  if (AutomaticHPRegain_) StartRoutine(HealingRoutine());
  if (cc_) cc_->SetEnabled(false);
  // Runs after the animators are found, because it also fades them to "Idle". "MapIdle" is played
  // after it, so that the idle fade does not replace it.
  DisableControls(true);
  if (engine().scenes().activeSceneName() == "Level_1") PlayAnimation("MapIdle", false);
}

// Without a settings object useVR keeps the value it already had.
void Player::FindSettings() {
  if (Settings* settings = Settings::Find(engine())) {
    Settings_ = settings;
    useVR = settings->useVR;
  }
}

void Player::Update() {
  FollowHeadsetSession();
  if (!alive || !isMoving) return;
  if (engine().clock().time() < wakeUpEnds_) return;
  // A velocity of length 3 and a HeadBobSpeed_ of 0.5 play the animations at 1.5 times their
  // speed. Standing still gives 0, which holds them on their current frame.
  const float speed = cc_ ? glm::length(cc_->velocity()) * HeadBobSpeed_ : 0.0f;
  SetSpeed(playrAnimator_, speed);
  SetSpeed(camAnimator_, speed);
  SetSpeed(HandAnimator_, speed);
}

// --- controls -----------------------------------------------------------------------------

void Player::SetUpMovement(MovementKind kind) {
  // Every movement component is either enabled or disabled here, so a change of mode needs no
  // separate step to switch the previous one off.
  for (const RoleRef<MovementRole>& m : movements_) {
    if (m) m.component()->SetEnabled(m->movementKind() == kind);
  }
}

void Player::ActivateInterfaceChild(const char* name, bool on) {
  if (!Interface_) return;
  if (GameObject* child = Interface_->Find(name)) child->SetActive(on);
}

// Each call lengthens the reach again, so it must not run twice without SetUpFlatAfterHeadset in
// between.
void Player::SetUpVrCommon() {
  if (InteractionsRole* i = Interactions_.get())
    i->SetInteractionDistance(i->interactionDistance() + kVrReachBonus);
  // No animation may move the head-tracked camera.
  if (Animator* a = AnimatorOn(EyesTransform_.get())) Destroy(a);
  // Cleared at once so that no later call uses the animator just handed to Destroy. The camera
  // animations do not come back when the view goes flat again.
  camAnimator_ = nullptr;
  ActivateInterfaceChild("VRMenu");
}

void Player::InitControlsDeveloper() {
  if (InteractionsRole* i = Interactions_.get()) {
    i->SetInputMode(0);
    i->SetActionKey(kKeyE);
  }
  SetUpMovement(MovementKind::Controller);
  // The check for an existing component keeps a repeated call from adding a second mouse look,
  // which would turn the view twice for one movement.
  if (GameObject* cam = camera_.get(); cam && !cam->GetComponent<EditorMouseLook>())
    cam->AddComponent<EditorMouseLook>();
}

void Player::InitControlsTouchscreen() {
  if (InteractionsRole* i = Interactions_.get()) i->SetInputMode(1);
  SetUpMovement(MovementKind::Touch);
  ActivateInterfaceChild("TouchControls");
}

void Player::InitControlsVR() {
  if (InteractionsRole* i = Interactions_.get()) i->SetInputMode(2);
  SetUpVrCommon();
  SetUpMovement(MovementKind::VR);
  for (const RoleRef<MovementRole>& m : movements_) {
    if (m && m->movementKind() == MovementKind::VR) m->SetUseTouchButton(false);
  }
  // The division works on the current speed: 7 becomes 2.
  if (ReticleSpriteRole* s = ReticleSprite_.get()) s->SetSpeed(s->speed() / 3.5f);
}

void Player::InitControlsVRTouch() {
  if (InteractionsRole* i = Interactions_.get()) i->SetInputMode(3);
  SetUpVrCommon();
  SetUpMovement(MovementKind::VR);
  for (const RoleRef<MovementRole>& m : movements_) {
    if (m && m->movementKind() == MovementKind::VR) m->SetUseTouchButton(false);
  }
}

void Player::InitControlsVRGamepad() {
  if (InteractionsRole* i = Interactions_.get()) i->SetInputMode(4);
  SetUpVrCommon();
  SetUpMovement(MovementKind::Controller);
  ControllerBindings b;
  if (Settings* s = Settings_.get()) {
    // The forward axis name decides between the two layouts: empty means four buttons. The
    // bindings of the layout not chosen keep their defaults, and without settings the defaults are
    // handed over as a whole.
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
  for (const RoleRef<MovementRole>& m : movements_) {
    if (m && m->movementKind() == MovementKind::Controller) m->SetBindings(b);
  }
  if (RBCC_) RBCC_->_dampXMovement = true;
}

void Player::InitControlsOculusVR() {
  if (InteractionsRole* i = Interactions_.get()) i->SetInputMode(5);
  SetUpVrCommon();
  SetUpMovement(MovementKind::Oculus);
  if (RBCC_) RBCC_->_dampXMovement = true;
  // From here on Update follows the headset session. The second flag records that the headset's
  // controls, not the flat ones, are the set now in place.
  headsetControls_ = true;
  headsetFlat_ = false;
}

// The headset's controls need a running session: once the runtime has let it go (closed by
// the headset, lost, or never there) the flat view gets the standard controls, and a session
// that runs again gets the headset's back. A loader still starting up is not a loss.
void Player::FollowHeadsetSession() {
  if (!headsetControls_) return;
  const VrRuntime* vr = engine().FindSystem<VrRuntime>();
  if (!vr) return;
  const bool gone = !vr->loaderActive() && !vr->initializing();
  // The first test compares the session with the set of controls in place, so each change runs its
  // set-up once. Repeating it every frame would keep changing the reach. Coming back also waits
  // until the subsystems run.
  if (gone == headsetFlat_ || (!gone && !vr->subsystemsRunning())) return;
  if (gone) {
    SetUpFlatAfterHeadset();
    headsetFlat_ = true;
    return;
  }
  // The set-up for the headset does not hide the touch controls, so they are switched off here.
  ActivateInterfaceChild("TouchControls", false);
  InitControlsOculusVR();
}

// Undoes what the headset set-up changed (reach, sideways damping, VR menu) before the touch
// controls are set up, then turns the last head pose into a level one.
void Player::SetUpFlatAfterHeadset() {
  if (InteractionsRole* i = Interactions_.get())
    i->SetInteractionDistance(i->interactionDistance() - kVrReachBonus);
  if (RBCC_) RBCC_->_dampXMovement = false;
  ActivateInterfaceChild("VRMenu", false);
  InitControlsTouchscreen();
  // The head's last pose would leave the flat view tilted: its heading goes to the body, its
  // pitch stays on the camera, the roll goes.
  GameObject* cam = camera_.get();
  GameObject* body = BodyTransform_.get();
  if (!cam || !body) return;
  // The world angles must be read before the body and the objects between are turned, since each
  // of those turns changes them.
  const Vec3 view = cam->transform().eulerAngles();
  body->transform().SetEulerAngles(Vec3(0, view.y, 0));
  for (GameObject* o = cam->parent(); o && o != body; o = o->parent())
    o->transform().SetLocalRotation(Quat(1, 0, 0, 0));
  // Euler angles come back as 0 to 360, so looking up by 10 degrees reads as 350 and becomes -10.
  // Without this step the clamp would turn 350 into 80, a view at the floor.
  const float pitch = view.x > 180.0f ? view.x - 360.0f : view.x;
  cam->transform().SetLocalEulerAngles(Vec3(std::clamp(pitch, -80.0f, 80.0f), 0, 0));
}

// Does not enable the capsule, which Awake switched off; ControllersOn does that first. It sets
// isMoving without a cross-fade, which is left to StartMoving.
void Player::EnableControls() {
  if (Interface_ && !Interface_->activeSelf()) Interface_->SetActive(true);
  if (ReticleRole* r = Reticle_.get()) r->SetReticleActive(true);
  if (RBCC_) RBCC_->active = true;
  isMoving = true;
}

// With false the interface and the reticle stay as they are, as for a teleport. The motor is put
// back to walking speed either way, so a run does not carry over to the next EnableControls.
void Player::DisableControls(bool _disableInterface) {
  if (_disableInterface) {
    if (Interface_) Interface_->SetActive(false);
    if (ReticleRole* r = Reticle_.get()) r->HideReticle();
  }
  if (RBCC_) RBCC_->active = false;
  StopMoving();
  if (RBCC_) RBCC_->WalkSpeed();
}

void Player::StartMoving() {
  isMoving = true;
  if (playrAnimator_) {
    CrossFade(playrAnimator_, "Motion", 0.2f);
    CrossFade(camAnimator_, "Motion", 0.2f);
  }
  // The hands fade outside the test above because their animator is fetched in VR too, where the
  // body's is not.
  CrossFade(HandAnimator_, "Motion", 0.2f);
}

void Player::StopMoving() {
  isMoving = false;
  if (playrAnimator_) {
    CrossFade(playrAnimator_, "Idle", 0.3f);
    CrossFade(camAnimator_, "Idle", 0.3f);
  }
  CrossFade(HandAnimator_, "Idle", 0.3f);
}

void Player::PlayAnimation(std::string_view _animName, bool fade) {
  for (Animator* a : {playrAnimator_.get(), camAnimator_.get()}) {
    if (!a) continue;
    // Update may have left the speed at 0 for a player standing still, and the clip would then not
    // advance.
    a->speed = 1.0f;
    if (fade) {
      a->CrossFadeInFixedTime(_animName, 0.3f);
    } else {
      a->Play(_animName);
    }
  }
}

// --- eyes ---------------------------------------------------------------------------------

void Player::FadeEyes(float seconds, bool close) {
  // Here FadeOut closes the eyes and FadeIn opens them, whereas on the damage overlays FadeIn
  // brings the damage picture up. The time is set first so that it applies to the fade started
  // next.
  for (const RoleRef<ScreenFadeRole>& f : ScreenFades_) {
    ScreenFadeRole* fade = f.get();
    if (!fade) continue;
    fade->SetFadeTime(seconds);
    if (close) {
      fade->FadeOut();
    } else {
      fade->FadeIn();
    }
  }
  if (ReticleRole* r = Reticle_.get()) {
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
// The 0.1 seconds match the first wait in TeleportRoutine, which moves the player once this fade
// has had its time.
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
  if (AudioSource* s = Heartbeat_ ? Heartbeat_->GetComponent<AudioSource>() : nullptr) s->Play();
}
void Player::HeartbeatStop() {
  if (AudioSource* s = Heartbeat_ ? Heartbeat_->GetComponent<AudioSource>() : nullptr) s->Stop();
}
// The heartbeat follows the hit points, whichever values a hit or a heal skipped: silent at
// full health, from 3 down at the authored volume plus 0.2 for each further point lost.
void Player::HeartbeatFollow(int hp) {
  AudioSource* s = Heartbeat_ ? Heartbeat_->GetComponent<AudioSource>() : nullptr;
  if (!s) return;
  if (hp >= 4) {
    s->Stop();
    // The next drop to 3 starts again from the authored volume.
    s->volume = heartbeatVolume_;
    return;
  }
  // With an authored volume of 0.4, 3 points give 0.4, 2 give 0.6 and 1 gives 0.8. Values below 1
  // count as 1.
  const float lost = static_cast<float>(3 - std::max(hp, 1));
  s->volume = std::clamp(heartbeatVolume_ + 0.2f * lost, 0.f, 1.f);
  // A heartbeat already sounding only changes its volume; starting it again would cut the beat
  // short at every hit.
  if (!s->isPlaying()) s->Play();
}

void Player::PlayRandomHitSound() {
  // The result indexes an array of three, so the upper bound has to be exclusive.
  const int pick = engine().random().Range(0, 3);
  const ClipRef* clips[] = {&HitSound1, &HitSound2, &HitSound3};
  if (AudioSource* voice = Voice_ ? Voice_->GetComponent<AudioSource>() : nullptr)
    voice->PlayOneShot(*clips[pick]);
}

void Player::PlayDeathSound() {
  if (AudioSource* voice = Voice_ ? Voice_->GetComponent<AudioSource>() : nullptr)
    voice->PlayOneShot(DeathSound);
}

// At death all three overlays show at once, including those of levels the last hit skipped.
void Player::SetOverlaysOpaque() {
  for (const RoleRef<ImageFadeRole>* o : {&DmgFX1_, &DmgFX2_, &DmgFX3_}) {
    if (ImageFadeRole* f = o->get()) f->SetAlpha(1.0f);
  }
}

// Takes the points left after the hit: 3, 2 and 1 fade in the first, second and third overlay. A
// value of 4, as after a hit of strength 0, changes nothing.
void Player::DamageEffect(int hp) {
  switch (hp) {
    case 3:
      if (ImageFadeRole* f = DmgFX1_.get()) f->FadeIn();
      HeartbeatFollow(hp);
      break;
    case 2:
      if (ImageFadeRole* f = DmgFX2_.get()) f->FadeIn();
      HeartbeatFollow(hp);
      break;
    case 1:
      if (ImageFadeRole* f = DmgFX3_.get()) f->FadeIn();
      HeartbeatFollow(hp);
      break;
    default:
      break;
  }
}

// Takes the points after healing, one step above DamageEffect: reaching 2 fades out the overlay
// that came in at 1, reaching 3 the one from 2, and reaching 4 the one from 3.
void Player::HealingEffect(int hp) {
  switch (hp) {
    case 2:
      HeartbeatFollow(hp);
      if (ImageFadeRole* f = DmgFX3_.get()) f->FadeOut();
      break;
    case 3:
      HeartbeatFollow(hp);
      if (ImageFadeRole* f = DmgFX2_.get()) f->FadeOut();
      break;
    case 4:
      HeartbeatFollow(hp);
      if (ImageFadeRole* f = DmgFX1_.get()) f->FadeOut();
      break;
    default:
      break;
  }
}

void Player::Start() {
  FindStages();
}

void Player::FindStages() {
  GameObject* m = engine().FindWithTag("Management");
  Stages_ = m ? m->GetComponent<Stages>() : nullptr;
}

void Player::StartStageSequence(bool death) {
  // Found once at Start; only a stage script that was missing then is looked for again.
  if (!Stages_) FindStages();
  Stages* stages = Stages_.get();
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
    // A hit of 1 costs 2 points on difficulty 3. On difficulty 1 a hit of 2 costs 1, and a hit of
    // 1 stays 1, so the easier level never cancels a hit.
    if (s->difficulty == 3) {
      Strength_ = SaturatingAdd(Strength_, 1);
    } else if (s->difficulty == 1 && Strength_ > 1) {
      Strength_ -= 1;
    }
  }
  // The strength cannot be negative here, so negating it is well defined, and the saturating
  // addition keeps a huge strength from wrapping round to a positive HP.
  HP = SaturatingAdd(HP, -Strength_);
  if (HP <= 0) {
    // Cleared before anything else so that further hits and healing are refused from here on.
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
  if (ImageFadeRole* f = DmgFX1_.get()) f->FadeIn();
  // HP is set, not reduced: whatever it was before, the player comes out at 3, the level the first
  // overlay stands for.
  HP = 3;
  HeartbeatFollow(HP);
  StartStageSequence(false);
}

// Unlike GetHit, the strength is not adjusted for difficulty, and a survivor loses the controls
// and goes through the respawn sequence.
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
  // Capped at full health: 3 points plus 5 gives 4.
  HP = std::min(SaturatingAdd(HP, _addHP), 4);
  HealingEffect(HP);
}

// Gives back one point per 10 seconds: a player hit down to 2 is at 3 after one wait and at 4
// after the next. A hit during a wait does not restart it.
Routine Player::HealingRoutine() {
  for (;;) {
    if (HP <= 3 && alive) {
      co_await Wait(10.0f);
      // Tested again because the player may have died during the wait.
      if (alive) {
        HP = std::min(HP + 1, 4);
        HealingEffect(HP);
      }
    } else {
      // Yields once per frame at full health or after death; without it the loop would spin
      // forever.
      co_await NextFrame();
    }
  }
}

// --- start-up and respawn -----------------------------------------------------------------

void Player::ControllersOn() {
  // The capsule is enabled first, so that the motor does not become active while its capsule is
  // off.
  if (cc_) cc_->SetEnabled(true);
  EnableControls();
}

// Pass true for the first start and false after a respawn. In Level_1 the routines switch the
// controls on themselves, and RespawnRoutine also opens the eyes, hence the early return.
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
  // A cross-fade takes time to reach its target, so the routine first waits until the state is
  // current; before that the length read below would belong to another clip.
  while (camAnimator_ && !camAnimator_->GetCurrentAnimatorStateInfo(0).IsName(state)) {
    if (waited > kStateWaitLimit) {
      log::Warning("Player: the camera animator never reached \"{}\"; giving control anyway",
                   state);
      co_return;
    }
    co_await NextFrame();
    waited += engine().clock().deltaTime();
  }
  // The animator can vanish during the wait, for example when SetUpVrCommon destroys it.
  if (!camAnimator_) co_return;
  const float length = camAnimator_->GetCurrentAnimatorStateInfo(0).length;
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
    if (ImageFadeRole* f = DmgFX1_.get()) f->FadeIn();
  }
  HeartbeatPlay();
  PlayAnimation("WakeUp", false);
  OpenEyes();
  // The factor of 1 holds back control for the whole clip, unlike the first wake-up, which gives
  // it after a fifth.
  if (camAnimator_) co_await WaitForCameraState("WakeUp", 1.0f);
  ControllersOn();
}

// --- placing and turning ------------------------------------------------------------------

void Player::SetNewPosition(const Vec3& NextPosition_) {
  Vec3 p = NextPosition_;
  RaycastHit hit;
  if (RaycastDownPast(engine(), NextPosition_, 100.0f, gameObject(), hit)) {
    log::Info("{}", hit.gameObject ? hit.gameObject->name() : std::string());
    // Ground at height 2, a capsule 1.8 high and a skin of 0.08 give 2 + 0.9 + 0.08 = 2.98. The
    // current capsule height is used, so posture must be settled first. With no ground within 100
    // units the given height stays.
    if (cc_) p.y = hit.point.y + 0.5f * cc_->height() + cc_->skinWidth();
  }
  transform().SetPosition(p);
}

void Player::SetCameraYRotation(float TargetYEuler_) {
  if (useVR) {
    // Head tracking keeps the camera's own yaw, so the root turns by the difference and the
    // view faces the target, as in the flat modes.
    const float cameraYaw = camera_ ? camera_->transform().eulerAngles().y : 0.0f;
    // For a target of 90 degrees and a camera facing 30, the root turns by 60.
    transform().Rotate(Vec3(0, TargetYEuler_ - cameraYaw, 0), Space::World);
    return;
  }
  if (HeadTransform_) SetLocalYaw(*HeadTransform_, TargetYEuler_);
}

void Player::ResetCamera() {
  if (HeadTransform_) SetLocalYaw(*HeadTransform_, 0.0f);
}

void Player::Teleport(GameObject* _target, bool crouch, float _crouchHeight, bool _lockMovement) {
  // Stopped before the null check, so a call without a target still cancels a teleport in
  // progress.
  TeleportCoroutine.Stop();
  if (!_target) return;
  // The target's position and heading are copied now, so the routine does not depend on the target
  // staying alive or in place.
  TeleportCoroutine = StartRoutine(TeleportRoutine(_target->transform().position(),
                                                   _target->transform().eulerAngles().y, crouch,
                                                   _crouchHeight, _lockMovement));
}

Routine Player::TeleportRoutine(Vec3 position, float yaw, bool crouch, float crouchHeight,
                                bool lockMovement) {
  DisableControls(false);
  CloseEyesFast();
  co_await Wait(0.1f);
  // Posture comes before the position, because SetNewPosition works from the capsule height that
  // Crouch or Stand has just set.
  if (crouch) {
    Crouch(crouchHeight);
  } else {
    Stand();
  }
  SetNewPosition(position);
  SetCameraYRotation(yaw);
  // A physics step passes at the new place before control returns.
  co_await NextFixedStep();
  co_await Wait(0.3f);
  // With lockMovement the controls stay off after the view opens, and the caller has to switch
  // them on with EnableControls.
  if (lockMovement) {
    HideHands();
  } else {
    EnableControls();
    ShowHands();
  }
  OpenEyesFast();
  // Keeps the routine running until the eyes have opened, so its handle covers the whole teleport.
  co_await Wait(0.1f);
  co_await NextFrame();
}

void Player::Crouch(float _crouchHeight) {
  // A second crouch is ignored, so changing to another crouch height needs a Stand in between.
  if (!IsStanding_) return;
  if (RBCC_) RBCC_->StaticY_ = false;
  const float bodyY = BodyTransform_ ? BodyTransform_->transform().localPosition().y : 0.0f;
  if (HeadTransform_)
    HeadTransform_->transform().SetLocalPosition(Vec3(0, _crouchHeight - bodyY, 0));
  if (cc_) cc_->SetHeight(_crouchHeight);
  IsStanding_ = false;
}

void Player::Stand() {
  if (IsStanding_) return;
  // The pin takes the height it starts at (the motor does that this frame). A crouch on the
  // ground sank the body, the pull holding the short capsule on the floor: standing up keeps
  // the feet where they are, or the tall capsule would start half in the floor.
  if (RBCC_) RBCC_->StaticY_ = true;
  const float radius = cc_ ? cc_->radius() : 0.0f;
  // A capsule cannot be shorter than twice its radius, so both heights are raised to that before
  // they are compared.
  const float crouched = std::max(cc_ ? cc_->height() : 0.0f, 2 * radius);
  const float standing = std::max(InitialCCHeight_, 2 * radius);
  RaycastHit ground;
  // The ray reaches just past the foot of the crouched capsule, so in mid-air nothing is lifted.
  // With a radius of 0.3, a crouch of 0.4 counts as 0.6, and standing up to 1.8 lifts the centre
  // by half of 1.2, that is 0.6.
  if (standing > crouched &&
      RaycastDownPast(engine(), transform().position(),
                      0.5f * crouched + (cc_ ? cc_->skinWidth() : 0.0f) + 0.05f, gameObject(),
                      ground))
    transform().Translate(Vec3(0, 0.5f * (standing - crouched), 0), Space::World);
  if (HeadTransform_)
    HeadTransform_->transform().SetLocalPosition(Vec3(0, InitialYHeadPosition_, 0));
  if (cc_) cc_->SetHeight(InitialCCHeight_);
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
  ForEachRoleBelow<HandItemRole>(Shoulder_.get(), [](HandItemRole& h) { h.Show(); });
}

void Player::HideHands() {
  if (!Shoulder_) return;
  ForEachRoleBelow<HandItemRole>(Shoulder_.get(), [](HandItemRole& h) { h.Hide(); });
}

void Player::StartCamFX() {
  if (CameraEffectsRole* mc = _mc.get()) mc->StartCamFX();
}
void Player::StopCamFX() {
  if (CameraEffectsRole* mc = _mc.get()) mc->StopCamFX();
}

void Player::WakeEnd() {
  // Awake looks this object up only outside VR; while it is not set, the call does nothing.
  if (TouchControls_) TouchControls_->SetActive(true);
}

}  // namespace hush
