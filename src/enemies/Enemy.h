#pragma once
// A zombie: dormant at its home spot until it sees the player, then follows on the navigation
// mesh, strikes in melee, and can be shot until it dies. Its animation's root motion moves it
// (the agent only plans and steers); every behaviour is a routine on the main thread.

#include "interaction/objDoor.h"
#include "platform/audio/AudioClip.h"
#include "platform/base/Math.h"
#include "platform/nav/NavMeshPath.h"
#include "platform/reflect/TypeOf.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "roles/EnemyRole.h"

namespace hush {

class Animator;
class AudioSource;
class NavMeshAgent;
class Player;
class PhysicsWorld;

class Enemy : public Behaviour, public EnemyRole {
  HUSH_COMPONENT(Enemy, Behaviour)
 public:
  static void Reflect(TypeBuilder<Enemy>& t);

  /// Range within which it notices and follows the player, units.
  int followDistance = 9;
  /// Follow range once angry, units.
  int followAngryDistance = 30;
  /// Range within which it attacks, units.
  float attackDistance = 2.0f;
  /// Turn rate while attacking (blend factor per second).
  float lookSpeed = 6.8f;
  /// Hit points; each hit removes its strength.
  int HP = 3;
  /// Damage of one blow, handed to the player's GetHit.
  int hitStrength = 1;
  /// Length of one attack cycle, seconds.
  float waitBetweenAttack = 2.3f;
  /// After death, sink into the floor and switch off.
  bool destroyAfterDeath = false;
  ClipRef idleSnd, walkSnd, attackSnd1, attackSnd2, attackSnd3, damageSnd1, damageSnd2, deathSnd;

  /// Dormant: true from creation until it sees the player, is hit or is alarmed.
  bool wait = false;
  bool alive = true;
  /// The configured attack and follow ranges and its home, taken at creation.
  float InitAttackDistance_ = 0;
  int origFollowDistance = 9;
  Vec3 myOrigPos{0};
  /// In a hit reaction.
  bool gotShot_ = false;
  /// The last target Move accepted, and whether it is walking.
  Vec3 LastPosition_{0};
  bool move = true;
  /// Last attack and hit variants (0..2).
  int AttackRNG_ = 0;
  int GetHitRNG_ = 0;
  /// Which behaviour routines run.
  bool isIdleRoutine = false, isFollowRoutine = false, isAttackRoutine = false,
       isLookAtRoutine = false;

  /// One hit of `strength` (the interaction controller strikes with 1).
  void GetHit(int strength) override;
  /// Alarm: wakes a dormant, unhit enemy and makes it angry.
  void AttackPlayer();
  /// Puts it straight into its dead state.
  void LoadDead();
  /// Plans towards `target` and follows the plan; opens a closed door in its way.
  void Move(Vec3 target);

  /// The door it opened and will close, if any.
  objDoor* lastDoor() const { return LastDoor_.get(); }

  void Start() override;

 private:
  void NewSpeed();
  /// The agent stops just inside the attack range.
  void StopAtAttackRange();
  /// Makes the figure fall as one: its visible parts that `state` does not move go with the
  /// part it drops.
  void FallAsOne(const char* state);
  void Fade(const char* state, float seconds);
  void StopIdle();
  void StopFollow();
  void StopAttack();
  void StopLookAt();
  void EnsureIdle();
  void BecomeAngry();
  void StopLoop(AudioSource* a);
  void PlayLoop(AudioSource* a);
  void PlayFx(const ClipRef& clip);

  Routine EnemyLoop();
  Routine Idle();
  Routine Follow();
  Routine Attack();
  Routine LookAt();
  Routine Hit(int strength);
  Routine Death();
  Routine CloseDoor();

  RoutineHandle enemyCoroutine_, idleCoroutine_, followPlayerCoroutine_, attackPlayerCoroutine_,
      LookAtPlayerCoroutine_, getHitCoroutine_, CloseDoorRoutine_;
  Ref<GameObject> player_;
  Ref<Player> playerComponent_;
  Ref<Animator> anim_;
  Ref<NavMeshAgent> agent_;
  Ref<AudioSource> fxAudio_, idleAudio_, walkAudio_;
  Ref<objDoor> LastDoor_;
  NavMeshPath LastPath_, scratchPath_;
  bool hasLastPath_ = false;
  PhysicsWorld* physics_ = nullptr;
  uint32_t sightMask_ = 0;
};

}  // namespace hush
