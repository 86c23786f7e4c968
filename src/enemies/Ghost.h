#pragma once
// The hunting ghost ("she") on the object tagged "Ghost": her senses (two sight rays every
// frame), the five difficulty modes, the decision which behaviour routine owns her, her
// movement on the navigation mesh (the agent plans and steers, her animation's root motion
// sets the speed), the walk, chase, attack, arrival and reset routines, the follow positions
// she patrols among, hearing, placement after a catch and her end.
//
// Layout it expects: a NavMeshAgent, an Animator (states "run_forward", "_idle", "roar",
// "attack1".."attack4") and an AudioSource on the object; children "Walk", "Run" and
// "Noise" with looping audio sources; mesh renderers and a capsule collider below it.

#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/nav/NavMeshPath.h"
#include "platform/reflect/TypeOf.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "roles/GhostHearingRole.h"
#include "roles/GhostRole.h"

namespace hush {

class Animator;
class AudioSource;
class CapsuleCollider;
class MeshRenderer;
class NavMeshAgent;
class Player;
class Settings;
class objDoor;

/// What one sight ray found, kept for the dump.
struct GhostSightHit {
  /// The object hit, or null when the ray hit nothing.
  Ref<GameObject> object;
  /// Distance to the hit, units (0 without a hit).
  float distance = 0;
};

class Ghost : public Behaviour, public GhostRole, public GhostHearingRole {
  HUSH_COMPONENT(Ghost, Behaviour)
 public:
  static void Reflect(TypeBuilder<Ghost>& t);

  // Configuration, per level.
  /// Sight range in front, units; the modes derive the ray length from it.
  float rayDistance = 10.0f;
  /// Seeing the player within this distance (units) means attacking.
  float attackDistance = 1.0f;
  /// Remaining path length (units) at which the last chase target counts as reached.
  float ChaseStoppingDistance = 1.5f;
  /// Cries: a hunt begins, an attack, she lost the player, the end of the game.
  ClipRef ViewSnd1, ViewSnd2, ViewSnd3;
  ClipRef attackSnd1, attackSnd2, attackSnd3, attackSnd4;
  ClipRef annoyedSnd1, annoyedSnd2;
  ClipRef EndSnd;

  // Taken at creation.
  /// The object tagged "Playr" and its Player.
  Ref<GameObject> Playr_;
  Ref<Player> Player_;
  Ref<Settings> Settings_;
  /// The settings' difficulty she last followed.
  int followedDifficulty_ = -1;
  /// Her visible body: every mesh renderer below her.
  std::vector<Ref<MeshRenderer>> _ren;
  /// Her own source (one-shot cries), animator, agent and body capsule.
  Ref<AudioSource> myAudSrc;
  Ref<Animator> myAnim;
  Ref<NavMeshAgent> agent;
  Ref<CapsuleCollider> _col;
  /// The loops of the children "Walk", "Run" and "Noise".
  Ref<AudioSource> walkSrc, runSrc, noiseSrc;
  /// Eye height: the agent's height x her local scale y, units.
  float _height = 2.0f;
  /// The animator's playback speed at creation.
  float origSpeed = 1.0f;
  /// The walk and run loops' pitches at creation.
  float origWalkPitch = 1.0f, origRunPitch = 1.0f;
  /// Layers the sight rays see: "Default", "Player", "NoBake".
  int LayerMask_ = 0;

  // Set by the difficulty mode.
  /// Length of the sight rays, units (0: blind).
  float useRayDistance = 0.0f;
  /// Animator playback speeds while walking and while chasing.
  float _walkSpeed = 1.0f, _runSpeed = 1.0f;

  // State.
  /// The point she looks for: the player's x and z at her own height + 1.5.
  Vec3 _playrPosition{0};
  /// The last sight rays' hits.
  GhostSightHit hit1, hit2;
  /// She decides and acts only while true.
  bool alive = false;
  /// End has run.
  bool end = false;
  /// The routine that owns her: 0 none, 1 walk, 2 chase, 3 attack.
  int routineState = 0;
  /// Every follow position collected (marker x and z, her y then), duplicates kept.
  std::vector<Vec3> SrcFollowPositions_;
  /// The follow positions nearest the player (4 to 7 of them, nearest first).
  std::vector<Vec3> UseFollowPositions_;
  /// The follow position she walks to.
  Vec3 followPos{0};
  /// The last destination Move accepted.
  Vec3 _lastChasePosition{0};
  /// Where ResetPosition last put her.
  Vec3 _lastSpawnPosition{0};
  /// She idles at a reached follow position.
  bool R5Wait = false;
  /// The cry and the camera effect of the current hunt were given.
  bool NewChase_ = false;
  /// The running walk, chase, attack, arrival, reset and effects-stop routines.
  RoutineHandle CoRoutine1, CoRoutine2, CoRoutine3, CoRoutine5, ResetRoutine, StopFXRoutine;
  /// Doors she opened and has not closed yet.
  std::vector<Ref<objDoor>> DoorsWaitingForCloseList_;

  // GhostRole.
  void InitGhost(int mode) override;
  void GetFollowPositions() override;
  void CalcUsePositions() override;
  void ResetPosition() override;
  void End() override;
  // GhostHearingRole: a noise at a world point.
  void SetFollowPosition(const Vec3& _newFollowPos) override;

  /// Applies difficulty mode 0..4; any other value changes nothing. Once alive she follows
  /// the settings' difficulty herself when it changes during play.
  void UpdateMode(int mode);
  /// Chooses another follow position among the use positions.
  void ResetFollowPosition();
  /// The use position farthest from the player other than the last spawn point, or where
  /// she stands when none is farther.
  Vec3 GetResetPosition() const;
  /// Stops every routine of hers.
  void Stop();

  /// The mode applied last (0..4), -1 before any.
  int mode() const { return mode_; }
  /// Whether the last sight test saw the player.
  bool seesPlayer() const { return sees_; }
  /// Distance to `_playrPosition` from her upper eye in the last sight test, units.
  float playerDistance() const { return distance_; }
  /// The sight test and the decision of one frame (what Update runs).
  void Sense();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnAnimatorMove() override;

 private:
  /// Where she can go for `target`: the target, a mesh point within 1 unit of it, or none.
  std::optional<Vec3> CalcDestination(const Vec3& target);
  /// Sends her towards `target`, or stops her in "_idle" when it cannot be reached.
  void Move(const Vec3& target);
  /// True when a complete path leads from her to `target`.
  bool Reaches(const Vec3& target);
  void FindPlayer();
  void ApplyMode(bool colliderOn, float rayLength, float speed, float pitchOffset);
  void FaceTowards(const Vec3& point);
  void PlayOneShot(const ClipRef& clip);
  void StopLoops(bool walk, bool run, bool noise);
  void WarnFewPositions();
  /// Opens a closed, unlocked door right ahead of her (walk and chase, every frame).
  void CheckDoor();
  /// Both her agent and her animator are still there.
  bool Ready() const;

  Routine Routine1();
  Routine Routine2();
  Routine Routine3();
  Routine Routine5();
  Routine Reset();
  Routine StopFX();
  /// Shuts a door she opened once she is more than 2.1 units past it.
  Routine CloseDoor(Ref<objDoor> CloseDoorObj_);

  NavMeshPath path_;              // reused by every reachability check
  std::vector<Vec3> work_;        // CalcUsePositions' work list, kept for its capacity
  std::vector<Vec3> candidates_;  // ResetFollowPosition's
  int mode_ = -1;
  float distance_ = 0;
  bool sees_ = false;
  bool broken_ = false;  // no agent or animator: removing herself
  bool warnedNoPlayer_ = false;
  bool warnedFewPositions_ = false;
  bool collected_ = false;     // GetFollowPositions has run
  bool catchPending_ = false;  // she caught the player; the respawn has not placed her yet
};

}  // namespace hush
