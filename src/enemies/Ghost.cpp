#include "enemies/Ghost.h"

#include "enemies/CatchSting.h"

#include <cmath>

#include "core/Settings.h"
#include "interaction/Interactable.h"
#include "interaction/objDoor.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/nav/NavAreas.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshHit.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneManager.h"
#include "player/Player.h"

namespace hush {
namespace {

// Use positions beyond the fourth count only this close to the player, units.
constexpr float kNearUseDistance = 30.0f;
// CalcUsePositions keeps at most seven markers, nearest to the player first. The first four count
// at any distance; the fifth to seventh must also lie within kNearUseDistance.
constexpr int kUsePasses = 7;
constexpr int kAlwaysUsed = 4;
// The agent counts itself arrived this close past its stopping distance; so does she.
constexpr float kArriveSlack = 1e-3f;
// How far ahead she looks for a door, from 1 unit above her feet; how far past it she shuts it.
constexpr float kDoorReach = 2.3f;
constexpr float kDoorCloseDistance = 2.1f;

// Gives null when the child or its AudioSource is missing. The walk, run and noise loops are
// optional, so code that uses these sources has to test them.
AudioSource* ChildSource(GameObject& o, const char* name) {
  GameObject* c = o.Find(name);
  return c ? c->GetComponent<AudioSource>() : nullptr;
}

void Play(AudioSource* s) {
  if (s && s->isActiveAndEnabled()) s->Play();
}

void StopSource(AudioSource* s) {
  if (s) s->Stop();
}

}  // namespace

void Ghost::Reflect(TypeBuilder<Ghost>& t) {
  t.Field("rayDistance", &Ghost::rayDistance)
      .Field("attackDistance", &Ghost::attackDistance)
      .Field("ChaseStoppingDistance", &Ghost::ChaseStoppingDistance)
      .Field("ViewSnd1", &Ghost::ViewSnd1)
      .Field("ViewSnd2", &Ghost::ViewSnd2)
      .Field("ViewSnd3", &Ghost::ViewSnd3)
      .Field("attackSnd1", &Ghost::attackSnd1)
      .Field("attackSnd2", &Ghost::attackSnd2)
      .Field("attackSnd3", &Ghost::attackSnd3)
      .Field("attackSnd4", &Ghost::attackSnd4)
      .Field("annoyedSnd1", &Ghost::annoyedSnd1)
      .Field("annoyedSnd2", &Ghost::annoyedSnd2)
      .Field("EndSnd", &Ghost::EndSnd)
      .Field("_Playr", &Ghost::Playr_)
      .Field("_Player", &Ghost::Player_)
      .Field("_ren", &Ghost::_ren)
      .Field("myAudSrc", &Ghost::myAudSrc)
      .Field("myAnim", &Ghost::myAnim)
      .Field("agent", &Ghost::agent)
      .Field("_col", &Ghost::_col)
      .Field("walkSrc", &Ghost::walkSrc)
      .Field("runSrc", &Ghost::runSrc)
      .Field("noiseSrc", &Ghost::noiseSrc)
      .Field("_height", &Ghost::_height)
      .Field("origSpeed", &Ghost::origSpeed)
      .Field("origWalkPitch", &Ghost::origWalkPitch)
      .Field("origRunPitch", &Ghost::origRunPitch)
      .Field("_LayerMask", &Ghost::LayerMask_)
      .Field("useRayDistance", &Ghost::useRayDistance)
      .Field("_walkSpeed", &Ghost::_walkSpeed)
      .Field("_runSpeed", &Ghost::_runSpeed)
      .Field("_playrPosition", &Ghost::_playrPosition)
      .Field("alive", &Ghost::alive)
      .Field("end", &Ghost::end)
      .Field("routineState", &Ghost::routineState)
      .Field("_SrcFollowPositions", &Ghost::SrcFollowPositions_)
      .Field("_UseFollowPositions", &Ghost::UseFollowPositions_)
      .Field("followPos", &Ghost::followPos)
      .Field("_lastChasePosition", &Ghost::_lastChasePosition)
      .Field("_lastSpawnPosition", &Ghost::_lastSpawnPosition)
      .Field("R5Wait", &Ghost::R5Wait)
      .Field("_NewChase", &Ghost::NewChase_)
      .Field("_DoorsWaitingForCloseList", &Ghost::DoorsWaitingForCloseList_)
      .State("mode", [](const Ghost& g) { return g.mode_; })
      .State("seesPlayer", [](const Ghost& g) { return g.sees_; })
      .State("playerDistance", [](const Ghost& g) { return g.distance_; })
      .State("hit1", [](const Ghost& g) { return g.hit1.object ? g.hit1.object->name() : ""; })
      .State("hit2", [](const Ghost& g) { return g.hit2.object ? g.hit2.object->name() : ""; })
      .Plays<GhostRole>()
      .Plays<GhostHearingRole>();
  t.Method("InitGhost", &Ghost::InitGhost)
      .Method("UpdateMode", &Ghost::UpdateMode)
      .Method("GetFollowPositions", &Ghost::GetFollowPositions)
      .Method("CalcUsePositions", &Ghost::CalcUsePositions)
      .Method("SetFollowPosition", &Ghost::SetFollowPosition)
      .Method("ResetFollowPosition", &Ghost::ResetFollowPosition)
      .Method("ResetPosition", &Ghost::ResetPosition)
      .Method("End", &Ghost::End)
      .Method("Stop", &Ghost::Stop);
}

// ---- creation -------------------------------------------------------------------------

void Ghost::Awake() {
  GameObject& self = gameObject();
  agent = GetComponent<NavMeshAgent>();
  // She opens no locked door, so a shut one's doorway is no way for her.
  if (NavMeshAgent* a = agent.get()) a->areaMask &= ~static_cast<int>(NavAreas::kShutDoor);
  myAnim = GetComponent<Animator>();
  if (!agent || !myAnim) {
    // She cannot move without both; the level plays on without her.
    log::Error("Ghost: \"{}\" has no {}; the ghost is removed", self.name(),
               !agent ? "NavMeshAgent" : "Animator");
    broken_ = true;
    Destroy(this);
    return;
  }
  FindPlayer();
  _ren.clear();
  for (MeshRenderer* r : GetComponentsInChildren<MeshRenderer>(true)) _ren.emplace_back(r);
  myAudSrc = GetComponent<AudioSource>();
  _col = GetComponentInChildren<CapsuleCollider>(true);

  _height = agent->height * transform().localScale().y;
  origSpeed = myAnim->speed;
  walkSrc = ChildSource(self, "Walk");
  runSrc = ChildSource(self, "Run");
  noiseSrc = ChildSource(self, "Noise");
  if (walkSrc) origWalkPitch = walkSrc->pitch;
  if (runSrc) origRunPitch = runSrc->pitch;

  LayerMask_ =
      static_cast<int>(engine().System<PhysicsWorld>().LayerMask({"Default", "Player", "NoBake"}));
  SrcFollowPositions_.clear();

  for (const Ref<MeshRenderer>& r : _ren) {
    if (r) r->SetEnabled(false);
  }
}

// The player may come later in the scene file than she does, so not be active at Awake.
void Ghost::Start() {
  if (!Playr_) FindPlayer();
  Settings_ = Settings::Find(engine());
}

void Ghost::FindPlayer() {
  Playr_ = engine().FindWithTag("Playr");
  Player_ = Playr_ ? Playr_->GetComponent<Player>() : nullptr;
}

// ---- modes ----------------------------------------------------------------------------

void Ghost::UpdateMode(int mode) {
  // An unknown mode returns early and leaves the current settings and mode_ untouched. With an
  // origSpeed of 1.0, modes 0 to 4 give animator speeds of 0.8, 0.8, 1.0, 1.2 and 1.5.
  switch (mode) {
    case 0:  // GhostMode: blind, and the player walks through her
      ApplyMode(false, 0.0f, origSpeed - 0.2f, -0.2f);
      break;
    case 1:  // EasyMode
      ApplyMode(true, rayDistance * 0.5f, origSpeed - 0.2f, -0.2f);
      break;
    case 2:  // NormalMode
      ApplyMode(true, rayDistance, origSpeed, 0.0f);
      break;
    case 3:  // HardMode
      ApplyMode(true, rayDistance + 1.5f, origSpeed + 0.2f, 0.2f);
      break;
    case 4:  // TerrorMode
      ApplyMode(true, rayDistance + 3.0f, origSpeed + 0.5f, 0.5f);
      break;
    default:
      return;
  }
  mode_ = mode;
}

// The pitches change at once, but the new speeds are only stored: the animator takes them when
// Routine1 next begins a patrol or Routine2 a chase.
void Ghost::ApplyMode(bool colliderOn, float rayLength, float speed, float pitchOffset) {
  if (CapsuleCollider* c = _col.get()) c->SetEnabled(colliderOn);
  useRayDistance = rayLength;
  _walkSpeed = speed;
  _runSpeed = speed;
  if (AudioSource* s = walkSrc.get()) s->pitch = origWalkPitch + pitchOffset;
  if (AudioSource* s = runSrc.get()) s->pitch = origRunPitch + pitchOffset;
}

// ---- senses and decision --------------------------------------------------------------

void Ghost::Update() {
  if (broken_) return;
  // The settings own the difficulty: the menus only change it there, and she follows.
  if (const Settings* s = Settings_.get(); alive && s && s->difficulty != followedDifficulty_) {
    followedDifficulty_ = s->difficulty;
    UpdateMode(s->difficulty);
  }
  Sense();
}

// Refreshes sight and distance, then picks one behaviour: chase when she sees the player beyond
// attackDistance, attack when she sees him within it, otherwise patrol. Each routine records
// itself in routineState, which keeps this method from restarting it every frame.
void Ghost::Sense() {
  sees_ = false;
  GameObject* playr = Playr_.get();
  if (!playr) {
    if (!warnedNoPlayer_) {
      log::Warning("Ghost: no object tagged \"Playr\"; she sees no one");
      warnedNoPlayer_ = true;
    }
  } else {
    const Vec3 at = transform().position();
    const Vec3 p = playr->transform().position();
    // The aim point takes its height from her feet, not from the player, so a difference in floor
    // height does not tilt the rays. With _height 2.0 the upper ray starts at 1.9 and aims at 1.5;
    // at 3 units across, distance_ is about 3.03.
    _playrPosition = Vec3(p.x, at.y + 1.5f, p.z);
    const Vec3 e1 = at + Vec3(0, _height - 0.1f, 0);
    const Vec3 e2 = at + Vec3(0, _height - 0.4f, 0);
    const Vec3 d1 = _playrPosition - e1;
    const Vec3 d2 = _playrPosition - e2;
    distance_ = glm::length(d1);
    // A positive dot product means the player is less than 90 degrees off her facing. Behind that
    // line she notices him only within 2 units.
    const bool inFront = glm::dot(d1, transform().forward()) > 0;

    hit1 = {};
    hit2 = {};
    // A zero-length ray has no direction; in mode 0 the rays have no length at all.
    if (useRayDistance > 0 && distance_ > 0 && glm::length(d2) > 0) {
      PhysicsWorld& physics = engine().System<PhysicsWorld>();
      const uint32_t mask = static_cast<uint32_t>(LayerMask_);
      RaycastHit h1, h2;
      if (physics.Raycast(e1, d1 / distance_, h1, useRayDistance, mask)) {
        hit1 = {h1.gameObject, h1.distance};
        if (physics.Raycast(e2, glm::normalize(d2), h2, useRayDistance, mask)) {
          hit2 = {h2.gameObject, h2.distance};
          // Both rays must strike the player first, so cover that blocks either one hides him.
          sees_ = h1.gameObject->CompareTag("Playr") && h2.gameObject->CompareTag("Playr") &&
                  h1.distance <= (inFront ? rayDistance : 2.0f);
        }
      }
    }
  }

  // After End, sight is still refreshed but no behaviour is started.
  if (!alive) return;
  if (sees_ && distance_ > attackDistance) {
    if (routineState != 2) {
      CoRoutine2.Stop();
      CoRoutine2 = StartRoutine(Routine2());
    }
    return;
  }
  if (sees_) {
    if (routineState != 3) {
      CoRoutine3.Stop();
      CoRoutine3 = StartRoutine(Routine3());
    }
    return;
  }
  if (routineState != 1) {
    CoRoutine1.Stop();
    CoRoutine1 = StartRoutine(Routine1());
  }
}

// The agent plans and steers; how fast she goes is her animation's business.
void Ghost::OnAnimatorMove() {
  NavMeshAgent* a = agent.get();
  Animator* anim = myAnim.get();
  if (!a || !anim) return;
  const float dt = engine().clock().deltaTime();
  // Turns this frame's root motion into a velocity: 0.03 units in 0.02 seconds gives 1.5 units per
  // second. A faster animator speed therefore moves her faster. The test on dt avoids dividing by
  // zero.
  if (dt > 0) a->SetVelocity(anim->deltaPosition() / dt);
}

// ---- movement -------------------------------------------------------------------------

bool Ghost::Reaches(const Vec3& target) {
  NavMeshAgent* a = agent.get();
  return a && a->CalculatePath(target, path_) && path_.status() == NavMeshPathStatus::PathComplete;
}

std::optional<Vec3> Ghost::CalcDestination(const Vec3& target) {
  if (Reaches(target)) return target;
  NavMeshHit hit;
  static const int walkable = 1 << NavigationSystem::GetAreaFromName("Walkable");
  if (engine().System<NavigationSystem>().SamplePosition(target, hit, 1.0f, walkable) &&
      Reaches(hit.position))
    return hit.position;
  return std::nullopt;
}

void Ghost::Move(const Vec3& target) {
  NavMeshAgent* a = agent.get();
  Animator* anim = myAnim.get();
  if (!a || !anim) return;
  if (const std::optional<Vec3> destination = CalcDestination(target)) {
    _lastChasePosition = *destination;
    a->SetDestination(*destination);
    a->Resume();
    anim->CrossFadeInFixedTime("run_forward", 0.08f);
  } else {
    a->Stop();
    anim->CrossFadeInFixedTime("_idle", 0.2f);
  }
}

void Ghost::FaceTowards(const Vec3& point) {
  Vec3 d = point - transform().position();
  // Dropping the height keeps her upright. A point directly above or below her leaves no
  // direction, so her rotation then stays as it is.
  d.y = 0;
  if (glm::length(d) > 1e-4f) transform().SetRotation(LookRotation(glm::normalize(d)));
}

void Ghost::PlayOneShot(const ClipRef& clip) {
  if (AudioSource* s = myAudSrc.get(); s && s->isActiveAndEnabled()) s->PlayOneShot(clip);
}

void Ghost::StopLoops(bool walk, bool run, bool noise) {
  if (walk) StopSource(walkSrc.get());
  if (run) StopSource(runSrc.get());
  if (noise) StopSource(noiseSrc.get());
}

// Runs every frame while she walks or chases. It acts on a door that is unlocked, has doorStatus 0
// and is not in the waiting list; the list stops a second Action and a second CloseDoor routine
// for the same door.
void Ghost::CheckDoor() {
  const Vec3 at = transform().position();
  RaycastHit hit;
  if (!engine().System<PhysicsWorld>().Raycast(at + Vec3(0, 1, 0), transform().forward(), hit,
                                               kDoorReach))
    return;
  GameObject* o = hit.gameObject;
  if (!o || !o->CompareTag("Interactable")) return;
  objDoor* door = o->GetComponent<objDoor>();
  Interactable* interactable = o->GetComponent<Interactable>();
  if (!door || !interactable || door->doorStatus != 0 || interactable->locked) return;
  for (const Ref<objDoor>& d : DoorsWaitingForCloseList_) {
    if (d.get() == door) return;
  }
  DoorsWaitingForCloseList_.emplace_back(door);
  door->Action(at, false, false);
  StartRoutine(CloseDoor(door));
}

// Waits for the door to stop moving, then for her to get clear of it. The reference is read again
// after each wait because the door may be destroyed meanwhile.
Routine Ghost::CloseDoor(Ref<objDoor> CloseDoorObj_) {
  if (!CloseDoorObj_) {
    co_await NextFrame();
    co_return;
  }
  while (CloseDoorObj_ && CloseDoorObj_->moving) co_await NextFrame();
  for (;;) {
    objDoor* door = CloseDoorObj_.get();
    if (!door) {
      // Gone while she waited: forget it with every other door that is gone.
      std::erase_if(DoorsWaitingForCloseList_, [](const Ref<objDoor>& d) { return !d; });
      co_return;
    }
    const Vec3 at = transform().position();
    Vec3 doorAt = door->transform().position();
    // Only horizontal distance counts. A door 2.0 units away stays open even if its origin is
    // higher than her feet; at 2.2 it is shut and leaves the list, so CheckDoor may open it again.
    doorAt.y = at.y;
    if (glm::distance(at, doorAt) > kDoorCloseDistance) {
      door->Action2();
      std::erase_if(DoorsWaitingForCloseList_,
                    [door](const Ref<objDoor>& d) { return d.get() == door; });
      co_await NextFrame();
      co_return;
    }
    co_await NextFrame();
  }
}

// ---- follow positions -----------------------------------------------------------------

void Ghost::InitGhost(int mode) {
  if (broken_) return;
  log::Info("Init Ghost");
  alive = true;
  UpdateMode(mode);
  if (!Settings_) Settings_ = Settings::Find(engine());
  if (const Settings* s = Settings_.get()) followedDifficulty_ = s->difficulty;
  GetFollowPositions();
  CalcUsePositions();

  const int n = static_cast<int>(UseFollowPositions_.size());
  Random& rng = engine().random();
  if (n >= 3) {
    // The last, farthest use position is never drawn, for the target nor for the start.
    const int a = rng.Range(0, n - 1);
    followPos = UseFollowPositions_[static_cast<size_t>(a)];
    int b = a;
    while (b == a) b = rng.Range(0, n - 1);
    if (NavMeshAgent* ag = agent.get()) ag->Warp(UseFollowPositions_[static_cast<size_t>(b)]);
  } else if (n == 2) {
    // Too few to keep the farthest out: start at one, walk to the other.
    followPos = UseFollowPositions_[0];
    if (NavMeshAgent* ag = agent.get()) ag->Warp(UseFollowPositions_[1]);
  } else if (n == 1) {
    followPos = UseFollowPositions_[0];
  } else {
    followPos = transform().position();
  }

  for (const Ref<MeshRenderer>& r : _ren) {
    if (r) r->SetEnabled(true);
  }
}

void Ghost::GetFollowPositions() {
  collected_ = true;
  const float y = transform().position().y;
  for (GameObject* o : engine().FindObjectsWithTag("GhostPositions")) {
    // Markers are flattened to her height, so only their x and z matter.
    const Vec3 p = o->transform().position();
    SrcFollowPositions_.emplace_back(p.x, y, p.z);
  }
}

void Ghost::CalcUsePositions() {
  const float y = transform().position().y;
  // Reachability can only be judged once she stands on a mesh.
  NavMeshAgent* a = agent.get();
  const bool judge = a && a->isOnNavMesh();
  work_ = SrcFollowPositions_;
  std::vector<Vec3> result;
  for (int k = 0; k < kUsePasses && !work_.empty();) {
    size_t best = 0;
    float bestDistance = glm::distance(work_[0], _playrPosition);
    for (size_t i = 1; i < work_.size(); ++i) {
      const float d = glm::distance(work_[i], _playrPosition);
      if (d < bestDistance) {
        best = i;
        bestDistance = d;
      }
    }
    const Vec3 candidate(work_[best].x, y, work_[best].z);
    if (judge && !CalcDestination(candidate)) {
      // A marker she cannot walk to is left out, as if it were not there.
      work_.erase(work_.begin() + static_cast<std::ptrdiff_t>(best));
      continue;
    }
    if (k >= kAlwaysUsed && glm::distance(candidate, _playrPosition) >= kNearUseDistance) break;
    result.push_back(candidate);
    work_.erase(work_.begin() + static_cast<std::ptrdiff_t>(best));
    ++k;
  }
  UseFollowPositions_ = std::move(result);
  // Before the first collection (a noise before InitGhost) there is nothing to warn about yet.
  if (collected_ && UseFollowPositions_.size() < kAlwaysUsed) WarnFewPositions();
}

void Ghost::WarnFewPositions() {
  if (warnedFewPositions_) return;
  warnedFewPositions_ = true;
  log::Warning(
      "Ghost: level \"{}\" has {} reachable follow positions (objects tagged "
      "\"GhostPositions\"), fewer than 4; she patrols among those there are",
      engine().scenes().activeSceneName(), UseFollowPositions_.size());
}

// Draws a new goal other than the current one when at least two others exist. With positions A and
// B and the goal at A, the candidates become B, A and the front one, B, is taken, so she
// alternates. With no other position the goal stays the same.
void Ghost::ResetFollowPosition() {
  candidates_.clear();
  for (const Vec3& p : UseFollowPositions_) {
    if (p != followPos) candidates_.push_back(p);
  }
  if (candidates_.size() < 2) {
    candidates_.push_back(followPos);
    CalcUsePositions();
    followPos = candidates_.front();
    return;
  }
  followPos = candidates_[static_cast<size_t>(
      engine().random().Range(0, static_cast<int>(candidates_.size())))];
}

// Finds the use position farthest from the player, skipping the last spawn so that she does not
// reappear there twice running. Her own place is the starting best: if she stands 12 away and the
// positions lie at 8, 20 and 25, with 25 the last spawn, she gets 20.
Vec3 Ghost::GetResetPosition() const {
  const Vec3 playr = Playr_ ? Playr_->transform().position() : _playrPosition;
  Vec3 best = transform().position();
  for (const Vec3& p : UseFollowPositions_) {
    if (p == _lastSpawnPosition) continue;
    if (glm::distance(p, playr) > glm::distance(best, playr)) best = p;
  }
  return best;
}

void Ghost::ResetPosition() {
  if (broken_) return;
  const Vec3 p = GetResetPosition();
  if (NavMeshAgent* a = agent.get()) a->Warp(p);
  _lastSpawnPosition = p;
  // Placement ends the current catch, so Routine3 may report the next one to the player.
  catchPending_ = false;
}

// ---- hearing and the end --------------------------------------------------------------

void Ghost::SetFollowPosition(const Vec3& _newFollowPos) {
  if (broken_) return;
  CalcUsePositions();
  const std::optional<Vec3> destination =
      CalcDestination(Vec3(_newFollowPos.x, transform().position().y, _newFollowPos.z));
  if (!destination) {
    log::Info("Ghost: a noise at ({:.1f}, {:.1f}, {:.1f}) she cannot reach; ignored",
              _newFollowPos.x, _newFollowPos.y, _newFollowPos.z);
    return;
  }
  log::Info("Ghost: heard a noise at ({:.1f}, {:.1f}, {:.1f})", _newFollowPos.x, _newFollowPos.y,
            _newFollowPos.z);
  CoRoutine1.Stop();
  CoRoutine2.Stop();
  CoRoutine3.Stop();
  CoRoutine5.Stop();
  ResetRoutine.Stop();
  R5Wait = false;
  _lastChasePosition = *destination;
  routineState = 2;
  CoRoutine1 = StartRoutine(Routine1());
}

void Ghost::End() {
  if (end) return;
  alive = false;
  end = true;
  if (EndSnd) PlayOneShot(EndSnd);
}

// Leaves alive and routineState as they were, so Sense can still start a routine if its choice
// differs from routineState. End is what prevents that.
void Ghost::Stop() {
  StopAllRoutines();
}

// ---- routines -------------------------------------------------------------------------
// The agent and animator are hers for life, but a routine re-reads them after every wait:
// a level script may still take one away.

bool Ghost::Ready() const {
  return agent && myAnim;
}

Routine Ghost::Routine1() {
  // Read before it is overwritten, because coming from a chase or a noise (2) means searching the
  // last position first, while other states just pause for a second.
  const int previous = routineState;
  routineState = 1;
  CoRoutine2.Stop();
  CoRoutine3.Stop();
  StopLoops(false, true, false);
  if (!Ready()) co_return;

  if (previous == 2) {
    Move(_lastChasePosition);
    while (Ready() && agent->pathPending()) co_await NextFrame();
    for (;;) {
      if (!Ready()) co_return;
      CheckDoor();
      // A missing path or a stopped agent also counts as arrival. Move stops the agent when it
      // finds no way, so she does not wait here for a distance that will not shrink.
      const bool arrived = agent->remainingDistance() <= ChaseStoppingDistance + kArriveSlack ||
                           !agent->hasPath() || agent->isStopped();
      co_await NextFrame();
      if (arrived) break;
    }
    if (!Ready()) co_return;
    StopLoops(true, true, true);
    myAnim->CrossFadeInFixedTime("roar", 0.4f);
    myAnim->speed = origSpeed;
    FaceTowards(_lastChasePosition);
    co_await Wait(5.0f);
    PlayOneShot(engine().random().Range(0, 2) == 0 ? annoyedSnd1 : annoyedSnd2);
    ResetRoutine.Stop();
    ResetRoutine = StartRoutine(Reset());
    co_await Wait(0.5f);
    co_await Wait(1.0f);
  } else {
    co_await Wait(1.0f);
  }
  if (!Ready()) co_return;

  // Routine5 waits for a path and then tests for arrival. An old path left in place could make it
  // report arrival before the new walk has begun.
  agent->ResetPath();
  if (UseFollowPositions_.empty()) {
    // Nowhere to patrol: she stands still until she sees the player or hears something.
    agent->Stop();
    myAnim->CrossFadeInFixedTime("_idle", 0.2f);
    myAnim->speed = origSpeed;
    for (;;) co_await NextFrame();
  }
  CoRoutine5.Stop();
  CoRoutine5 = StartRoutine(Routine5());
  log::Info("Slendr:Walk");
  myAnim->speed = _walkSpeed;
  StopLoops(false, true, false);
  Play(walkSrc.get());
  Vec3 lastTarget(0);
  for (;;) {
    if (!Ready()) co_return;
    CheckDoor();
    // Plans again only when the goal changes; calling Move every frame would repeat the path
    // search and the crossfade.
    if (followPos != lastTarget) {
      lastTarget = followPos;
      Move(followPos);
    }
    co_await NextFrame();
  }
}

Routine Ghost::Routine2() {
  routineState = 2;
  log::Info("Slendr:Chase");
  CoRoutine1.Stop();
  CoRoutine3.Stop();
  CoRoutine5.Stop();
  co_await Wait(0.2f);
  if (!Ready()) co_return;

  StopLoops(true, false, false);
  Play(runSrc.get());
  Play(noiseSrc.get());
  // The cry and the camera effect come once per chase. NewChase_ stays set through brief losses of
  // sight until Reset clears it.
  if (!NewChase_) {
    NewChase_ = true;
    const int cry = engine().random().Range(0, 3);
    PlayOneShot(cry == 0 ? ViewSnd1 : cry == 1 ? ViewSnd2 : ViewSnd3);
    if (Player* p = Player_.get()) p->StartCamFX();
  }
  myAnim->speed = _runSpeed;
  Vec3 lastTarget(0);
  for (;;) {
    if (!Ready()) co_return;
    CheckDoor();
    // Her true position, not the point at her eye height the sight test looks for.
    if (GameObject* playr = Playr_.get()) {
      const Vec3 p = playr->transform().position();
      if (p != lastTarget) {
        lastTarget = p;
        Move(p);
      }
    }
    co_await NextFrame();
  }
}

Routine Ghost::Routine3() {
  const int previous = routineState;
  routineState = 3;
  if (previous == 3) {
    co_await NextFrame();
    co_return;
  }
  log::Info("Slendr:Attack");
  CoRoutine1.Stop();
  CoRoutine2.Stop();
  CoRoutine5.Stop();
  if (GameObject* playr = Playr_.get()) FaceTowards(playr->transform().position());
  // The respawn runs on the stage script; she does not wait for it. Losing sight of the
  // knocked-out player for a frame and attacking again must not start a second respawn (it
  // would count as another catch): one catch per placement by the respawn.
  if (Player* p = Player_.get(); p && !catchPending_) {
    catchPending_ = true;
    p->GetHitSlendra();
    if (CatchSting* sting = GetComponent<CatchSting>()) sting->Sting();
  }
  StopLoops(true, true, false);
  Random& rng = engine().random();
  const int cry = rng.Range(0, 4);
  const int clip = rng.Range(0, 4);
  const ClipRef* cries[] = {&attackSnd1, &attackSnd2, &attackSnd3, &attackSnd4};
  static const char* const kAttacks[] = {"attack1", "attack2", "attack3", "attack4"};
  PlayOneShot(*cries[cry]);
  if (Ready()) {
    myAnim->CrossFadeInFixedTime(kAttacks[clip], 0.3f);
    myAnim->speed = origSpeed;
  }
  co_await Wait(0.2f);
  ResetRoutine.Stop();
  ResetRoutine = StartRoutine(Reset());
  co_await NextFrame();
}

Routine Ghost::Routine5() {
  log::Info("Routine5");
  while (Ready() && !agent->hasPath()) co_await NextFrame();
  for (;;) {
    if (!Ready()) co_return;
    const bool arrived = agent->remainingDistance() <= agent->stoppingDistance + kArriveSlack ||
                         !agent->hasPath() || agent->isStopped();
    co_await NextFrame();
    if (arrived) break;
  }
  if (!Ready()) co_return;
  log::Info("Slendr:ReachedPosition");
  R5Wait = true;
  // The walker must stop before a new goal is drawn, or its loop would notice the changed
  // followPos and set off without resting.
  CoRoutine1.Stop();
  ResetFollowPosition();
  StopLoops(true, true, false);
  agent->Stop();
  myAnim->CrossFadeInFixedTime("_idle", 0.35f);
  myAnim->speed = origSpeed;
  // The upper bound is excluded, so she rests 1 to 4 seconds; the next Routine1 adds another
  // second.
  co_await Wait(static_cast<float>(engine().random().Range(1, 5)));
  // State 0 matches no behaviour, so the next Sense that does not see the player starts Routine1
  // afresh.
  if (routineState == 1) routineState = 0;
  R5Wait = false;
  co_await NextFrame();
}

Routine Ghost::Reset() {
  // During a rest Routine5 has already drawn the next goal, so it is kept.
  if (!R5Wait) ResetFollowPosition();
  NewChase_ = false;
  // Restarting the countdown makes the two seconds run from the latest reset. After an attack,
  // which calls Reset 0.2 seconds in, the effects end about 2.2 seconds after the blow.
  StopFXRoutine.Stop();
  StopFXRoutine = StartRoutine(StopFX());
  co_await NextFrame();
}

Routine Ghost::StopFX() {
  co_await Wait(2.0f);
  if (Player* p = Player_.get()) p->StopCamFX();
  StopLoops(false, false, true);
}

}  // namespace hush
