#pragma once
// The player's first-person body on the root tagged "Playr": hit points, damage and healing,
// the hand-over to the stage script's death and respawn sequences, the control set-up of
// each control mode, eyes, wake-up, placing, turning, teleporting, crouching and standing.
//
// Layout it expects: root -> "Body" -> "Head" -> eyes -> camera (tag "MainCamera") ->
// "FXCanvas" -> "Damage1".."Damage3"; "Body" -> "Shoulder" -> "Arm"; root -> "Interface" ->
// "TouchControls", "VRMenu".

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/reflect/TypeOf.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "roles/CameraEffectsRole.h"
#include "roles/ImageFadeRole.h"
#include "roles/InteractionsRole.h"
#include "roles/MovementRole.h"
#include "roles/PlayerRole.h"
#include "roles/ReticleRole.h"
#include "roles/ReticleSpriteRole.h"
#include "roles/ScreenFadeRole.h"

namespace hush {

class Animator;
class VrRuntime;
class CharacterController;
class RBCharacterController;
class Settings;
class Stages;

class Player : public Behaviour, public PlayerRole {
  HUSH_COMPONENT(Player, Behaviour)
 public:
  static void Reflect(TypeBuilder<Player>& t);

  /// Hit points: 4 full, 0 or less dead.
  int HP = 4;
  /// False from the moment of death.
  bool alive = true;
  /// Heal one point every 10 s while hurt.
  bool AutomaticHPRegain_ = false;
  /// Factor from walking speed to the walking animations' speed.
  float HeadBobSpeed_ = 0.5f;
  /// The walking animations follow the speed.
  bool isMoving = false;
  /// Standing (false while crouched).
  bool IsStanding_ = true;
  /// The settings' useVR, copied at creation.
  bool useVR = false;
  /// Voice clips.
  ClipRef DeathSound, HitSound1, HitSound2, HitSound3;
  /// Objects carrying the voice (one-shots) and the looping heartbeat audio sources.
  Ref<GameObject> Voice_, Heartbeat_;
  /// The three damage overlays (image fades), found at creation.
  RoleRef<ImageFadeRole> DmgFX1_, DmgFX2_, DmgFX3_;
  /// Every screen fade below the root (the eyelids).
  std::vector<RoleRef<ScreenFadeRole>> ScreenFades_;
  /// The reticle and its sprite.
  RoleRef<ReticleRole> Reticle_;
  RoleRef<ReticleSpriteRole> ReticleSprite_;
  /// The child "Interface" and its "TouchControls" (non-VR only).
  Ref<GameObject> Interface_, TouchControls_;
  /// The camera's parent, its parent and that one's parent.
  Ref<GameObject> EyesTransform_, HeadTransform_, BodyTransform_;
  /// "Shoulder" under "Body".
  Ref<GameObject> Shoulder_;
  /// The head's local height when standing.
  float InitialYHeadPosition_ = 0.0f;
  /// The capsule's height when standing.
  float InitialCCHeight_ = 0.0f;
  /// The camera's MainCamera effects component, or null.
  RoleRef<CameraEffectsRole> _mc;
  /// The motor on this object.
  Ref<RBCharacterController> RBCC_;
  /// The interaction controller among the children, or null.
  RoleRef<InteractionsRole> Interactions_;
  /// The settings object, or null.
  Ref<Settings> Settings_;
  /// The stage script a catch or a death hands its sequence to.
  Ref<Stages> Stages_;
  /// The running teleport.
  RoutineHandle TeleportCoroutine;

  // Controls (PlayerRole).
  void InitControlsDeveloper() override;
  void InitControlsTouchscreen() override;
  void InitControlsVR() override;
  void InitControlsVRTouch() override;
  void InitControlsVRGamepad() override;
  void InitControlsOculusVR() override;
  void EnableControls() override;
  void DisableControls(bool _disableInterface) override;
  void StartMoving();
  void StopMoving();

  // Health.
  /// Damage from an enemy; the difficulty adjusts it.
  void GetHit(int Strength_);
  /// The ghost caught the player: always a respawn.
  void GetHitSlendra();
  /// Damage from the ghost without difficulty adjustment.
  void GetHitGhost(int Strength_);
  /// Heals up to 4.
  void RegainHealth(int _addHP);
  int hitPoints() const override { return HP; }
  void SetHitPoints(int hp) override { HP = hp; }

  // Body and view.
  void Startup(bool init) override;
  void CloseEyes() override;
  void OpenEyes() override;
  void CloseEyesFast();
  void OpenEyesFast();
  void SetNewPosition(const Vec3& NextPosition_) override;
  void SetCameraYRotation(float TargetYEuler_) override;
  void ResetCamera() override;
  /// Moves the body to `_target` behind closed eyes (a target of null is ignored).
  void Teleport(GameObject* _target, bool crouch, float _crouchHeight, bool _lockMovement);
  void Crouch(float _crouchHeight);
  void Stand();
  void SwitchStanding();
  void ShowHands() override;
  void HideHands();
  void StartCamFX();
  void StopCamFX();
  void PlayAnimation(std::string_view _animName, bool fade);
  /// Animation event at the end of the wake-up: shows the touch controls.
  void WakeEnd();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  Routine HealingRoutine();
  Routine WakeUpRoutine();
  Routine RespawnRoutine();
  Routine TeleportRoutine(Vec3 position, float yaw, bool crouch, float crouchHeight,
                          bool lockMovement);
  Routine WaitForCameraState(const char* state, float lengthFactor);
  void FindSettings();
  void SetUpMovement(MovementKind kind);
  void SetUpVrCommon();
  void FollowHeadsetSession();
  void SetUpFlatAfterHeadset();
  void ActivateInterfaceChild(const char* name, bool on = true);
  void FadeEyes(float seconds, bool close);
  void DamageEffect(int hp);
  void HealingEffect(int hp);
  void PlayRandomHitSound();
  void PlayDeathSound();
  void SetOverlaysOpaque();
  void HeartbeatPlay();
  void HeartbeatStop();
  void HeartbeatFollow(int hp);
  void ControllersOn();
  void FindStages();
  void StartStageSequence(bool death);

  Ref<Animator> playrAnimator_, camAnimator_, HandAnimator_;
  Ref<CharacterController> cc_;
  Ref<GameObject> camera_;
  /// The movement components on the root, one per control mode.
  std::vector<RoleRef<MovementRole>> movements_;
  float heartbeatVolume_ = 1.0f;  // the heartbeat's authored volume
  // The headset mode's controls are set up; the session has gone and the desktop ones stand in.
  bool headsetControls_ = false, headsetFlat_ = false;
  double wakeUpEnds_ = 0;  // game time the wake-up animation ends
};

}  // namespace hush
