#pragma once
// A hinged door: swings 90 degrees away from whoever opens it (front or back side, by the
// facing of its front), closes itself once the player has walked away when a contact opened
// it, and holds still while the player stands in its doorway trigger. The ghost, the zombies
// and the door event open and close it through Action(from, false, false), OpenDoorManual()
// and Action2(). Its state is not saved.

#include "platform/audio/AudioClip.h"
#include "platform/reflect/TypeOf.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "roles/InteractableActionRole.h"

namespace hush {

class AudioSource;
class Animation;
class Interactable;

/// Which local Euler angle carries the swing.
enum class rotOrient : int { Y_Axis_Up = 0, Z_Axis_Up = 1 };

class objDoor : public Behaviour, public InteractableActionRole {
  HUSH_COMPONENT(objDoor, Behaviour)
 public:
  static void Reflect(TypeBuilder<objDoor>& t);

  /// 0: the swing turns local y; 1: local z.
  rotOrient rotationOrientation = rotOrient::Y_Axis_Up;
  /// Interpolation factor per second of the swing.
  float speed = 7.0f;
  /// Two variants each for opening and closing; a missing chosen one is silence.
  ClipRef doorOpenSound, doorOpenSound2, doorCloseSound, doorCloseSound2;
  /// Swaps which side turns +90 and which -90.
  bool invertDoorOpen = false;
  /// Opens to the same angle from both sides.
  bool OnlyOneWay_ = false;
  /// Horizontal distance of the player beyond which an auto-closing door closes, units.
  float CloseDoorDistance_ = 1.7f;
  /// The player's action opens it as a contact would: it closes itself once the player has
  /// walked away, and the action cannot close it.
  bool SelfClosing_ = false;
  /// Turn of the front direction about the vertical before its facing is classified, degrees.
  float modYDirection_ = 0.0f;
  /// Angles computed at creation, degrees.
  float doorOpenAngle = 0, doorOpenAngle2 = 0, doorClosedAngle = 0;
  /// Target local rotations computed at creation.
  Quat doorOpen{1, 0, 0, 0}, doorOpen2{1, 0, 0, 0}, doorClosed{1, 0, 0, 0};
  /// 0 closed, 1 open to doorOpen, 2 open to doorOpen2.
  int doorStatus = 0;
  /// A swing is in progress.
  bool moving = false;
  /// Facing of the front: 1 +z, 2 -z, 3 -x, 4 +x (world axes).
  int direct = 1;
  /// The _CloseDoorAuto of the last Action.
  bool autoClose = false;
  /// The player is inside the door's trigger.
  bool PlayerCollision = false;
  Ref<AudioSource> audSource;
  /// The object tagged "Playr".
  Ref<GameObject> GoPlayer_;

  /// Toggles the door as seen from `fromPosition` (world); `closeDoorAuto`: it closes itself
  /// once the player is away, and the opener's own contact cannot close it; `invert`: swap the
  /// two open targets.
  void Action(Vec3 fromPosition, bool closeDoorAuto, bool invert);
  /// The interactable's call: from the player's position, auto-closing for contact objects.
  void Action() override;
  /// Opens to doorOpen whatever the side, never auto-closing; ignores `locked`.
  void OpenDoorManual();
  /// Closes.
  void Action2();
  /// Sets the sibling Interactable's `locked`.
  void LockDoor();
  void UnlockDoor();

  void Awake() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  /// Marks its doorway on the navigation mesh as passable or, shut and locked, closed to
  /// those who do not open locked doors (the ghost).
  void UpdateDoorway();
  void StopAll();
  void PlaySound(bool open);
  void Swing(const Quat& target, bool closeAuto);
  Routine moveDoor(Quat target, float newSpeed, bool closeAuto);
  Routine closeDoorAuto();

  RoutineHandle moveRoutine_, closeDoorAutoRoutine_;
  Ref<Interactable> interactable_;
  Ref<Animation> handle_;
  // The doorway painted by a NavMeshModifierVolume of area Door on this object, in the
  // closed pose; the marking last applied and the mesh it was applied to.
  bool hasDoorway_ = false;
  Vec3 doorwayLo_{0}, doorwayHi_{0};
  int doorwayShut_ = -1;
  uint32_t doorwayMesh_ = 0;
};

}  // namespace hush
