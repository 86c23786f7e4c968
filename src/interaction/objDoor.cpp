/*
 * Swings a door between one closed and two open rotations that Awake computes from its starting
 * pose. The Action and manual calls stop whatever runs, record the new status and start moveDoor,
 * which eases the rotation frame by frame and may start closeDoorAuto to shut the door later. The
 * status therefore tells where the door is heading, not where it is. Update separately keeps the
 * navigation mesh in step with the status and the lock.
 */
#include "interaction/objDoor.h"

#include <cmath>

#include "interaction/Interactable.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/nav/NavAreas.h"
#include "platform/nav/NavMeshModifierVolume.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"

namespace hush {

namespace {

/// Angle between two rotations, degrees.
float AngleBetween(const Quat& a, const Quat& b) {
  // A quaternion and its negative are the same rotation, hence the absolute value. The cap at 1
  // matters because rounding can push the dot product just above it, where acos gives NaN.
  const float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
  return glm::degrees(2.0f * std::acos(d));
}

}  // namespace

void objDoor::Reflect(TypeBuilder<objDoor>& t) {
  t.Field("rotationOrientation", &objDoor::rotationOrientation)
      .Field("speed", &objDoor::speed)
      .Field("doorOpenSound", &objDoor::doorOpenSound)
      .Field("doorOpenSound2", &objDoor::doorOpenSound2)
      .Field("doorCloseSound", &objDoor::doorCloseSound)
      .Field("doorCloseSound2", &objDoor::doorCloseSound2)
      .Field("invertDoorOpen", &objDoor::invertDoorOpen)
      .Field("_OnlyOneWay", &objDoor::OnlyOneWay_)
      .Field("_CloseDoorDistance", &objDoor::CloseDoorDistance_)
      .Field("_modYDirection", &objDoor::modYDirection_)
      .Field("_SelfClosing", &objDoor::SelfClosing_)
      .Field("doorOpenAngle", &objDoor::doorOpenAngle)
      .Field("doorOpenAngle2", &objDoor::doorOpenAngle2)
      .Field("doorClosedAngle", &objDoor::doorClosedAngle)
      .Field("doorOpen", &objDoor::doorOpen)
      .Field("doorOpen2", &objDoor::doorOpen2)
      .Field("doorClosed", &objDoor::doorClosed)
      .Field("doorStatus", &objDoor::doorStatus)
      .Field("moving", &objDoor::moving)
      .Field("direct", &objDoor::direct)
      .Field("autoClose", &objDoor::autoClose)
      .Field("PlayerCollision", &objDoor::PlayerCollision)
      .Field("audSource", &objDoor::audSource)
      .Field("_GoPlayer", &objDoor::GoPlayer_)
      .Plays<InteractableActionRole>();
  // Action is overloaded, so the cast picks the version with three arguments; its bare address
  // would be ambiguous.
  t.Method("Action", static_cast<void (objDoor::*)(Vec3, bool, bool)>(&objDoor::Action))
      .Method("OpenDoorManual", &objDoor::OpenDoorManual)
      .Method("Action2", &objDoor::Action2)
      .Method("LockDoor", &objDoor::LockDoor)
      .Method("UnlockDoor", &objDoor::UnlockDoor);
}

void objDoor::Awake() {
  const int orient = static_cast<int>(rotationOrientation);
  if (orient != 0 && orient != 1) {
    log::Warning(
        "{}: objDoor rotationOrientation {} is neither 0 (Y_Axis_Up) nor 1 (Z_Axis_Up); "
        "using 0",
        gameObject().path(), orient);
    rotationOrientation = rotOrient::Y_Axis_Up;
  }
  Transform& tr = transform();
  // The larger horizontal component decides the facing: a front of (0.2, 0, -0.98) becomes 2, and
  // a tie goes to the z axis.
  const Vec3 front = glm::angleAxis(glm::radians(modYDirection_), kUp) * tr.forward();
  if (std::abs(front.x) > std::abs(front.z)) {
    direct = front.x >= 0 ? 4 : 3;
  } else {
    direct = front.z > 0 ? 1 : 2;
  }
  const Vec3 e = tr.localEulerAngles();
  const float m = std::round(e.y);
  // Rounding removes small errors in the placed angle. A y of 89.7 gives m = 90, so the door
  // closes at 90 and opens to 180 or 0; with OnlyOneWay_ both open angles are 180.
  doorOpenAngle = invertDoorOpen ? m - 90 : m + 90;
  doorOpenAngle2 = OnlyOneWay_ ? doorOpenAngle : (invertDoorOpen ? m + 90 : m - 90);
  doorClosedAngle = m;
  auto target = [&](float angle) {
    return QuatFromEuler(rotationOrientation == rotOrient::Z_Axis_Up ? Vec3(e.x, e.y, angle)
                                                                     : Vec3(e.x, angle, e.z));
  };
  doorOpen = target(doorOpenAngle);
  doorOpen2 = target(doorOpenAngle2);
  doorClosed = target(doorClosedAngle);
  audSource = GetComponent<AudioSource>();
  GoPlayer_ = engine().FindWithTag("Playr");
  interactable_ = GetComponent<Interactable>();
  handle_ = GetComponentInChildren<Animation>(true);
  // The first volume of area kDoor is used, and its bounds are taken once, before a swing can turn
  // this object and the volume with it.
  for (const NavMeshModifierVolume* v : GetComponents<NavMeshModifierVolume>()) {
    if (v->area != NavAreas::kDoor) continue;
    v->WorldBounds(doorwayLo_, doorwayHi_);
    hasDoorway_ = true;
    break;
  }
}

void objDoor::Update() {
  if (hasDoorway_) UpdateDoorway();
}

void objDoor::UpdateDoorway() {
  const Interactable* i = interactable_.get();
  // Only a door that is both closed and locked counts as shut. As the status changes when a swing
  // starts, a locked door is marked shut while it is still closing.
  const int shut = doorStatus == 0 && i && i->locked ? 1 : 0;
  NavigationSystem& nav = engine().System<NavigationSystem>();
  // doorwayShut_ starts at -1, which matches neither state, so the first Update always applies the
  // marking.
  if (shut == doorwayShut_ && nav.meshVersion() == doorwayMesh_) return;
  // A bake (the grown area's, at run time) starts every doorway passable again.
  doorwayShut_ = shut;
  doorwayMesh_ = nav.meshVersion();
  nav.SetAreaFlags(doorwayLo_, doorwayHi_, NavAreas::kDoor,
                   shut ? NavAreas::kShutDoor : NavAreas::Flags(NavAreas::kDoor));
}

// Ends the pending auto-close along with the swing, so an old watch cannot close a door that has
// since been given a new order.
void objDoor::StopAll() {
  StopRoutine(moveRoutine_);
  StopRoutine(closeDoorAutoRoutine_);
}

void objDoor::PlaySound(bool open) {
  const ClipRef& clip = engine().random().Range(0, 2) == 0
                            ? (open ? doorOpenSound : doorCloseSound)
                            : (open ? doorOpenSound2 : doorCloseSound2);
  if (AudioSource* a = audSource.get(); a && clip) a->PlayOneShot(clip);
}

void objDoor::Swing(const Quat& target, bool closeAuto) {
  if (gameObject().activeInHierarchy())
    moveRoutine_ = StartRoutine(moveDoor(target, speed, closeAuto));
}

void objDoor::Action(Vec3 fromPosition, bool closeDoorAuto, bool invert) {
  const Vec3 d = fromPosition - transform().position();
  autoClose = closeDoorAuto;
  const Quat& first = invert ? doorOpen2 : doorOpen;
  const Quat& second = invert ? doorOpen : doorOpen2;
  if (doorStatus != 0) {
    // An open door ignores an auto-closing call, so repeated contact does not shut it on the
    // player, and it ignores any call while the player is in the trigger. Action2 has no such
    // test.
    if (closeDoorAuto || PlayerCollision) return;
    StopAll();
    PlaySound(false);
    Swing(doorClosed, autoClose);
    doorStatus = 0;
    return;
  }
  StopAll();
  PlaySound(true);
  bool front = false;
  // Finds the side from the sign of one world axis. With direct 2 (front towards -z), an opener at
  // d.z = -1 is in front: the door goes to the first target with status 1. From behind it takes
  // the second, with status 2.
  switch (direct) {
    case 1:
      front = d.z > 0;
      break;
    case 2:
      front = d.z < 0;
      break;
    case 3:
      front = d.x < 0;
      break;
    default:
      front = d.x > 0;
      break;
  }
  Swing(front ? first : second, autoClose);
  doorStatus = front ? 1 : 2;
}

void objDoor::Action() {
  // Without a player the door's own position is used; the offset is then zero, each strict
  // comparison fails and the door opens as if from behind.
  const Vec3 from = GoPlayer_ ? GoPlayer_->transform().position() : transform().position();
  const Interactable* i = interactable_.get();
  Action(from, (i && i->interactOnCollision) || SelfClosing_, false);
}

void objDoor::OpenDoorManual() {
  StopAll();
  Swing(doorOpen, false);
  doorStatus = 1;
  PlaySound(true);
}

// Passing autoClose on starts no new watch, because moveDoor does that only for an open target.
void objDoor::Action2() {
  StopAll();
  Swing(doorClosed, autoClose);
  doorStatus = 0;
  PlaySound(false);
}

// Only sets the flag: an open door stays open, and Action does not read it. The doorway marking
// follows at the next Update.
void objDoor::LockDoor() {
  if (Interactable* i = interactable_.get()) i->locked = true;
}

void objDoor::UnlockDoor() {
  if (Interactable* i = interactable_.get()) i->locked = false;
}

Routine objDoor::moveDoor(Quat target, float newSpeed, bool closeAuto) {
  // The handle plays first and the swing waits 0.4 s for it. A swing that replaces a running one
  // finds moving still true and skips this.
  if (Animation* handle = handle_.get(); handle && !moving && handle->Play()) co_await Wait(0.4f);
  moving = true;
  // The watch starts with the swing rather than after it, and any earlier one is stopped so that
  // two never run together.
  if (closeAuto && (target == doorOpen || target == doorOpen2)) {
    StopRoutine(closeDoorAutoRoutine_);
    closeDoorAutoRoutine_ = StartRoutine(closeDoorAuto());
  }
  Transform& tr = transform();
  while (AngleBetween(tr.localRotation(), target) > 0.03f) {
    // The door holds still while the player stands in the doorway.
    if (!PlayerCollision) {
      // Covers a share of the remaining turn: 0.02 s at speed 7 gives 0.14. The clamp stops a long
      // frame from overshooting. Since the steps keep shrinking, the loop ends within 0.03 degrees
      // and the exact target is set afterwards.
      const float k = std::clamp(engine().clock().deltaTime() * newSpeed, 0.0f, 1.0f);
      Quat q = tr.localRotation();
      // Flipping the sign keeps the rotation but makes the blend take the short way round.
      if (glm::dot(q, target) < 0) q = -q;
      tr.SetLocalRotation(glm::normalize(glm::lerp(q, target, k)));
    }
    co_await NextFrame();
  }
  tr.SetLocalRotation(target);
  moving = false;
  co_await NextFrame();
}

Routine objDoor::closeDoorAuto() {
  while (true) {
    co_await Wait(0.1f);
    GameObject* player = GoPlayer_.get();
    if (!player) continue;
    Vec3 p = player->transform().position();
    const Vec3 door = transform().position();
    // Height is ignored, so a player on the floor above but 1.5 units away horizontally still
    // counts as near with the default 1.7.
    p.y = door.y;
    if (glm::length(p - door) > CloseDoorDistance_) {
      co_await NextFrame();
      Action2();
      co_return;
    }
  }
}

void objDoor::OnTriggerEnter(Collider& other) {
  if (!other.gameObject().CompareTag("Playr")) return;
  log::Info("PlayerEnter");
  // A running swing pauses on this flag and continues from its present rotation once OnTriggerExit
  // clears it.
  PlayerCollision = true;
}

void objDoor::OnTriggerExit(Collider& other) {
  if (!other.gameObject().CompareTag("Playr")) return;
  log::Info("PlayerExit");
  PlayerCollision = false;
}

}  // namespace hush
