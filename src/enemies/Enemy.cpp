#include "enemies/Enemy.h"

#include <algorithm>
#include <cmath>

#include "enemies/ZombieAnimated_Head.h"
#include "interaction/objDoor.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/base/Math.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"
#include "player/Player.h"

namespace hush {

namespace {

/// How far inside attackDistance the agent halts, units.
constexpr float kStopInside = 0.1f;
// How near home counts as home, and where the agent stops on the way there (well inside).
constexpr float kHomeTolerance = 0.3f;
constexpr float kHomeStop = 0.1f;

/// A variant 0..2 other than `last`.
int NewVariant(Engine& e, int last) {
  // Starting equal to `last` forces at least one draw. With `last` at 1, a drawn 1 is thrown away
  // and 0 or 2 is returned. Callers use the result as an index into three names, so the range must
  // match those arrays.
  int v = last;
  while (v == last) v = e.random().Range(0, 3);
  return v;
}

}  // namespace

void Enemy::Reflect(TypeBuilder<Enemy>& t) {
  t.Field("followDistance", &Enemy::followDistance)
      .Field("followAngryDistance", &Enemy::followAngryDistance)
      .Field("attackDistance", &Enemy::attackDistance)
      .Field("lookSpeed", &Enemy::lookSpeed)
      .Field("HP", &Enemy::HP)
      .Field("hitStrength", &Enemy::hitStrength)
      .Field("waitBetweenAttack", &Enemy::waitBetweenAttack)
      .Field("destroyAfterDeath", &Enemy::destroyAfterDeath)
      .Field("idleSnd", &Enemy::idleSnd)
      .Field("walkSnd", &Enemy::walkSnd)
      .Field("attackSnd1", &Enemy::attackSnd1)
      .Field("attackSnd2", &Enemy::attackSnd2)
      .Field("attackSnd3", &Enemy::attackSnd3)
      .Field("damageSnd1", &Enemy::damageSnd1)
      .Field("damageSnd2", &Enemy::damageSnd2)
      .Field("deathSnd", &Enemy::deathSnd)
      .Field("wait", &Enemy::wait)
      .Field("alive", &Enemy::alive)
      .Field("_InitAttackDistance", &Enemy::InitAttackDistance_)
      .Field("origFollowDistance", &Enemy::origFollowDistance)
      .Field("myOrigPos", &Enemy::myOrigPos)
      .Field("_gotShot", &Enemy::gotShot_)
      .Field("_LastPosition", &Enemy::LastPosition_)
      .Field("move", &Enemy::move)
      .Field("_AttackRNG", &Enemy::AttackRNG_)
      .Field("_GetHitRNG", &Enemy::GetHitRNG_)
      .Field("isIdleRoutine", &Enemy::isIdleRoutine)
      .Field("isFollowRoutine", &Enemy::isFollowRoutine)
      .Field("isAttackRoutine", &Enemy::isAttackRoutine)
      .Field("isLookAtRoutine", &Enemy::isLookAtRoutine)
      .Plays<EnemyRole>();
  t.Method("GetHit", &Enemy::GetHit)
      .Method("AttackPlayer", &Enemy::AttackPlayer)
      .Method("LoadDead", &Enemy::LoadDead);
}

void Enemy::Start() {
  GameObject* player = engine().FindWithTag("Playr");
  player_ = player;
  if (player) playerComponent_ = player->GetComponent<Player>();
  anim_ = GetComponent<Animator>();
  myOrigPos = transform().position();
  origFollowDistance = followDistance;
  InitAttackDistance_ = attackDistance;
  for (AudioSource* a : GetComponentsInChildren<AudioSource>(true)) {
    const std::string& n = a->gameObject().name();
    if (n == "FXAudio") fxAudio_ = a;
    if (n == "IdleAudio") idleAudio_ = a;
    if (n == "WalkAudio") walkAudio_ = a;
  }
  if (AudioSource* w = walkAudio_.get()) w->clip = walkSnd;
  if (AudioSource* i = idleAudio_.get()) i->clip = idleSnd;
  agent_ = GetComponent<NavMeshAgent>();
  // Without an agent it could neither plan nor be moved by its animation.
  if (!player || !playerComponent_ || !anim_ || !agent_) {
    log::Error("Anim, Player or Avatar Failing! Destroy Enemy.");
    Destroy(this);
    return;
  }
  physics_ = &engine().System<PhysicsWorld>();
  sightMask_ = physics_->LayerMask({"Player", "Default"});
  StopAtAttackRange();
  agent_->autoBraking = false;
  wait = true;
  enemyCoroutine_ = StartRoutine(EnemyLoop());
}

void Enemy::StopAtAttackRange() {
  // A hair inside the attack range: an agent halted exactly at it may stand a rounding error
  // outside and never strike.
  if (NavMeshAgent* agent = agent_.get())
    agent->stoppingDistance = std::max(InitAttackDistance_ - kStopInside, 0.0f);
}

void Enemy::NewSpeed() {
  if (Animator* a = anim_.get()) a->speed = engine().random().Range(0.8f, 1.2f);
}

void Enemy::Fade(const char* state, float seconds) {
  if (Animator* a = anim_.get()) {
    a->CrossFadeInFixedTime(state, seconds);
    NewSpeed();
  }
}

// A stopped routine cannot clear its own flag, so each of these helpers does both. With the flag
// left set, the loop would take the state for running and not start it again.
void Enemy::StopIdle() {
  StopRoutine(idleCoroutine_);
  isIdleRoutine = false;
}
void Enemy::StopFollow() {
  StopRoutine(followPlayerCoroutine_);
  isFollowRoutine = false;
}
void Enemy::StopAttack() {
  StopRoutine(attackPlayerCoroutine_);
  isAttackRoutine = false;
}
// Idle and Death call this, but Follow does not: turning begun by an attack goes on while the
// enemy follows, and the flag keeps the next attack from starting a second turner.
void Enemy::StopLookAt() {
  StopRoutine(LookAtPlayerCoroutine_);
  isLookAtRoutine = false;
}

void Enemy::EnsureIdle() {
  StopAttack();
  StopFollow();
  if (!isIdleRoutine) idleCoroutine_ = StartRoutine(Idle());
}

// Only ever raises the distance. Idle brings it down again, and recognises the raised state by
// equality with followAngryDistance.
void Enemy::BecomeAngry() {
  if (followDistance < followAngryDistance) followDistance = followAngryDistance;
}

void Enemy::StopLoop(AudioSource* a) {
  if (a && a->isPlaying()) a->Stop();
}

void Enemy::PlayLoop(AudioSource* a) {
  if (a && a->clip && !a->isPlaying()) a->Play();
}

void Enemy::PlayFx(const ClipRef& clip) {
  if (AudioSource* a = fxAudio_.get(); a && clip) a->PlayOneShot(clip);
}

// `wait` means the player has not been noticed yet. Once it is false the loop does not set it
// back, so a player who got out of range is followed again on coming near, without a new sighting.
Routine Enemy::EnemyLoop() {
  while (alive) {
    GameObject* player = player_.get();
    if (!player) co_return;
    const Vec3 me = transform().position();
    const Vec3 target = player->transform().position();
    if (wait) {
      EnsureIdle();
      const Vec3 d = target - me;
      RaycastHit hit;
      // The length check avoids casting a ray without a direction when both stand on the same
      // spot.
      if (glm::length(d) > 1e-4f &&
          physics_->Raycast(me, d, hit, static_cast<float>(followDistance), sightMask_)) {
        // The collider hit may sit on a child of the player's body, so the tag is accepted on
        // either the body's object or the collider's own.
        GameObject* seen = hit.rigidbody ? &hit.rigidbody->gameObject() : hit.gameObject;
        if (seen->CompareTag("Playr") || hit.gameObject->CompareTag("Playr")) {
          wait = false;
          log::Info("Player in Enemy Sight");
        }
      }
    } else {
      // attackDistance is read anew each frame because the states change it. With 2 configured, an
      // attack begins at 2, holds until the player is farther than 3, and then Follow sets the
      // limit back to 2.
      const float d = glm::distance(me, target);
      if (d > attackDistance && d <= static_cast<float>(followDistance)) {
        StopAttack();
        StopIdle();
        if (!isFollowRoutine) followPlayerCoroutine_ = StartRoutine(Follow());
      } else if (d <= attackDistance) {
        StopIdle();
        StopFollow();
        if (!isAttackRoutine) attackPlayerCoroutine_ = StartRoutine(Attack());
      } else {
        EnsureIdle();
      }
    }
    co_await NextFrame();
  }
}

Routine Enemy::Idle() {
  isIdleRoutine = true;
  attackDistance = InitAttackDistance_;
  StopLoop(walkAudio_.get());
  PlayLoop(idleAudio_.get());
  StopLookAt();
  Fade("idle", 0.3f);
  co_await Wait(15.0f);
  while (true) {
    if (followDistance == followAngryDistance) {
      followDistance = origFollowDistance;
      Fade("walk", 0.2f);
      // Home counts within 0.3: an agent told to stop an attack's reach short would never
      // get there and walk on the spot for ever.
      if (NavMeshAgent* agent = agent_.get()) agent->stoppingDistance = kHomeStop;
      while (true) {
        const Vec3 p = transform().position();
        if (std::abs(p.x - myOrigPos.x) <= kHomeTolerance &&
            std::abs(p.z - myOrigPos.z) <= kHomeTolerance)
          break;
        Move(myOrigPos);
        co_await NextFrame();
      }
      StopAtAttackRange();
      Fade("idle", 0.4f);
    }
    co_await Wait(15.0f);
    co_await NextFrame();
  }
}

Routine Enemy::Follow() {
  isFollowRoutine = true;
  attackDistance = InitAttackDistance_;
  StopLoop(idleAudio_.get());
  PlayLoop(walkAudio_.get());
  BecomeAngry();
  StopAtAttackRange();  // a walk home may have been cut short
  const bool stuck = hasLastPath_ && LastPath_.status() != NavMeshPathStatus::PathComplete &&
                     glm::distance(transform().position(), LastPosition_) <= 1.0f;
  Fade(stuck ? "idle" : "walk", 0.2f);
  while (true) {
    if (GameObject* p = player_.get()) Move(p->transform().position());
    co_await NextFrame();
  }
}

Routine Enemy::Attack() {
  isAttackRoutine = true;
  // The player must get one unit farther away to break off the attack.
  attackDistance = InitAttackDistance_ + 1.0f;
  StopLoop(idleAudio_.get());
  StopLoop(walkAudio_.get());
  if (!isLookAtRoutine) LookAtPlayerCoroutine_ = StartRoutine(LookAt());
  while (true) {
    AttackRNG_ = NewVariant(engine(), AttackRNG_);
    static constexpr const char* kAttacks[] = {"attack1", "attack2", "attack3"};
    Fade(kAttacks[AttackRNG_], 0.2f);
    PlayFx(AttackRNG_ == 0 ? attackSnd1 : AttackRNG_ == 1 ? attackSnd2 : attackSnd3);
    // Damage falls 40% into the interval: with 2 s between attacks, 0.8 s after the swing starts,
    // followed by 1.2 s of rest. If the loop stops this routine in the first part because the
    // player got away, the blow is not dealt.
    co_await Wait(waitBetweenAttack * 0.4f);
    if (Player* p = playerComponent_.get()) p->GetHit(hitStrength);
    co_await Wait(waitBetweenAttack * 0.6f);
    // One chance in four, from draws of 0 to 3, to add a shout that delays the next attack by 1.3
    // s.
    if (engine().random().Range(0, 4) == 0) {
      Fade("shout", 0.1f);
      PlayFx(attackSnd1);
      co_await Wait(1.3f);
    }
    co_await NextFrame();
  }
}

// Turns towards LastPosition_, the last target Move found a complete path to, not the player's
// present place. The y part is zeroed so the body stays upright. The step is clamped to 1 so a
// long frame cannot turn past the target; 0.02 s at a lookSpeed of 5 covers a tenth of the
// remaining turn.
Routine Enemy::LookAt() {
  isLookAtRoutine = true;
  while (true) {
    Transform& tr = transform();
    const Vec3 me = tr.position();
    const Vec3 to(LastPosition_.x - me.x, 0, LastPosition_.z - me.z);
    if (glm::length(to) > 1e-4f) {
      const float k = std::clamp(engine().clock().deltaTime() * lookSpeed, 0.0f, 1.0f);
      tr.SetRotation(glm::slerp(tr.rotation(), LookRotation(glm::normalize(to)), k));
    }
    co_await NextFrame();
  }
}

// Called each frame by Follow and by Idle's walk home, planning anew each time. `move` remembers
// whether the agent is walking, so stopping, resuming and changing the animation happen on a
// change and not on every call.
void Enemy::Move(Vec3 target) {
  NavMeshAgent* agent = agent_.get();
  if (!agent) return;
  // Planned into a scratch path so that a failed attempt leaves LastPath_ intact to carry on with.
  NavMeshPath& path = scratchPath_;
  const bool planned = agent->CalculatePath(target, path);
  if (!planned || path.status() != NavMeshPathStatus::PathComplete) {
    // No way there: carry on along the last path and stand once its end is reached; with no
    // path at all, wait here rather than walk into a wall.
    if (move && (!hasLastPath_ || glm::distance(transform().position(), LastPosition_) <= 1.0f)) {
      move = false;
      agent->Stop();
      Fade("idle", 0.2f);
    }
  } else {
    LastPath_ = path;
    hasLastPath_ = true;
    LastPosition_ = target;
    if (!move) {
      move = true;
      agent->Resume();
      Fade("walk", 0.2f);
    }
  }
  if (hasLastPath_) agent->SetPath(LastPath_);

  RaycastHit hit;
  // Cast from one unit above the enemy's position, 1.7 units ahead, to find a door in the way.
  const Vec3 from = transform().position() + Vec3(0, 1, 0);
  if (physics_->Raycast(from, transform().forward(), hit, 1.7f)) {
    GameObject* o = hit.gameObject;
    objDoor* door = o->CompareTag("Interactable") ? o->GetComponent<objDoor>() : nullptr;
    if (door) {
      if (!LastDoor_) LastDoor_ = door;
      // The lock is not consulted: zombies break through.
      if (objDoor* remembered = LastDoor_.get(); remembered && remembered->doorStatus == 0) {
        door->OpenDoorManual();
        // The old closing routine is stopped first so that only one watches LastDoor_.
        StopRoutine(CloseDoorRoutine_);
        CloseDoorRoutine_ = StartRoutine(CloseDoor());
      }
    }
  }
}

Routine Enemy::CloseDoor() {
  while (true) {
    if (objDoor* door = LastDoor_.get()) {
      Vec3 d = door->transform().position();
      // The door's point is brought to the enemy's height so that only horizontal distance counts.
      // A door 1.9 away and 1 higher is still within the 2 units and is left as it is.
      d.y = transform().position().y;
      if (glm::distance(d, transform().position()) > 2.0f) {
        door->Action2();
        LastDoor_ = nullptr;
        log::Info("CloseDoor");
        co_await NextFrame();
        co_return;
      }
    }
    co_await NextFrame();
  }
}

void Enemy::GetHit(int strength) {
  // Damage below 0 would heal (and the lowest int cannot even be negated).
  if (strength < 0) {
    log::Warning("Enemy.GetHit on {}: strength {} is below 0; ignored", gameObject().path(),
                 strength);
    return;
  }
  gotShot_ = true;
  StopRoutine(getHitCoroutine_);
  if (gameObject().activeInHierarchy()) getHitCoroutine_ = StartRoutine(Hit(strength));
}

Routine Enemy::Hit(int strength) {
  if (!alive) {
    co_await NextFrame();
    co_return;
  }
  HP = SaturatingAdd(HP, -strength);
  StopRoutine(enemyCoroutine_);
  wait = false;
  StopAttack();
  StopFollow();
  StopIdle();
  BecomeAngry();
  if (HP <= 0) {
    StartRoutine(Death());
    co_return;
  }
  GetHitRNG_ = NewVariant(engine(), GetHitRNG_);
  static constexpr const char* kHits[] = {"hit1", "hit2", "hit3"};
  Fade(kHits[GetHitRNG_], 0.2f);
  if (AudioSource* fx = fxAudio_.get()) fx->Stop();
  StopLoop(walkAudio_.get());
  PlayFx(GetHitRNG_ == 2 ? damageSnd2 : damageSnd1);
  co_await Wait(engine().random().Range(0.4f, 0.9f));
  gotShot_ = false;
  StopRoutine(enemyCoroutine_);
  enemyCoroutine_ = StartRoutine(EnemyLoop());
  co_await NextFrame();
}

// Alerts an enemy that has not noticed the player, without a sight test. The restarted loop still
// goes by distance, so a player beyond the raised followDistance leaves it idling.
void Enemy::AttackPlayer() {
  if (gotShot_ || !wait || !alive) return;
  wait = false;
  BecomeAngry();
  StopRoutine(enemyCoroutine_);
  if (gameObject().activeInHierarchy()) enemyCoroutine_ = StartRoutine(EnemyLoop());
}

Routine Enemy::Death() {
  alive = false;
  StopRoutine(enemyCoroutine_);
  StopLookAt();
  StopAttack();
  StopFollow();
  StopIdle();
  StopLoop(walkAudio_.get());
  StopLoop(idleAudio_.get());
  PlayFx(deathSnd);
  static constexpr const char* kDeaths[] = {"death1", "death2", "death3"};
  const char* death = kDeaths[engine().random().Range(0, 3)];
  Fade(death, 0.1f);
  FallAsOne(death);
  if (NavMeshAgent* agent = agent_.get()) {
    agent->Stop();
    Destroy(agent);
  }
  for (Collider* c : GetComponentsInChildren<Collider>(true)) Destroy(c);
  co_await Wait(2.0f);
  if (!destroyAfterDeath) {
    if (Animator* a = anim_.get()) Destroy(a);
    co_return;
  }
  co_await Wait(1.0f);
  const Vec3 target = transform().position() - Vec3(0, 2, 0);
  while (transform().position().y > target.y + 0.1f) {
    const float k = engine().clock().fixedDeltaTime();
    transform().SetPosition(glm::mix(transform().position(), target, k));
    co_await NextFrame();
  }
  gameObject().SetActive(false);
}

void Enemy::LoadDead() {
  alive = false;
  StopAllRoutines();
  isIdleRoutine = isFollowRoutine = isAttackRoutine = isLookAtRoutine = false;
  StopLoop(walkAudio_.get());
  StopLoop(idleAudio_.get());
  if (NavMeshAgent* agent = agent_.get()) Destroy(agent);
  if (Collider* c = GetComponent<Collider>()) Destroy(c);
  if (Animator* a = anim_.get()) a->Play("dead");
  FallAsOne("dead");
}

void Enemy::FallAsOne(const char* state) {
  // The dead look nowhere.
  for (ZombieAnimated_Head* head : GetComponentsInChildren<ZombieAnimated_Head>(true))
    head->SetEnabled(false);
  // The part the state's clip drops (a track that moves it) carries every other visible part
  // the clip does not move itself: a head or arms left where they were would float in the air.
  const Animator* a = anim_.get();
  const AnimatorController* controller = a ? a->controller.get() : nullptr;
  const int s = controller ? controller->Find(state) : -1;
  const AnimationClip* clip = s >= 0 ? controller->state(s).clip.get() : nullptr;
  if (!clip) return;
  auto topPart = [this](const std::string& path) -> GameObject* {
    GameObject* o = path.empty() ? nullptr : gameObject().Find(path);
    while (o && o->parent() != &gameObject()) o = o->parent();
    return o;
  };
  GameObject* body = nullptr;
  std::vector<GameObject*> moved;
  for (const ClipTrack& t : clip->tracks()) {
    if (t.position.empty()) continue;
    if (GameObject* part = topPart(t.path)) {
      if (!body) body = part;
      moved.push_back(part);
    }
  }
  if (!body) return;
  for (GameObject* part : gameObject().children()) {
    if (std::find(moved.begin(), moved.end(), part) != moved.end()) continue;
    if (part->GetComponentsInChildren<MeshRenderer>(true).empty() &&
        part->GetComponentsInChildren<SpriteRenderer>(true).empty())
      continue;
    part->SetParent(body, true);
  }
}

}  // namespace hush
