#pragma once
// An item kept in the inventory. Its action hands it to the player's Inventory: it flies into
// the next slot, shrunk so that its largest dimension is 0.15 units. It is presented at full
// size while an object it unlocks is in focus, and fades with the belt.

#include <vector>

#include "interaction/UsableItem.h"
#include "platform/reflect/TypeOf.h"
#include "platform/routine/Routine.h"
#include "roles/InteractableActionRole.h"

namespace hush {

class Animator;
class Collider;
class Interactable;
class Inventory;
class MeshRenderer;
class SpriteRenderer;

class objItemInventory : public UsableItem, public InteractableActionRole {
  HUSH_COMPONENT(objItemInventory, UsableItem)
 public:
  static void Reflect(TypeBuilder<objItemInventory>& t);

  /// Largest dimension of an item in its slot, units.
  static constexpr float kSlotSize = 0.15f;

  /// Slot offset: added to the slot's x; its y and z are the slot's y and z.
  Vec3 InvPosition_{0, 0, 0};
  /// Local Euler angles in the slot, degrees.
  Vec3 InventoryRotation_{0, 0, 0};
  /// Presentation offset and Euler angles.
  Vec3 GrabPosition_{0, 0, 0}, GrabRotation_{0, 0, 0};
  /// Seconds of each move.
  float lerpTime_ = 0.5f;
  Ref<Animator> Animator_;
  /// Parent before pickup.
  Ref<GameObject> originalParent_;
  Ref<Interactable> Interactable_;
  Ref<Inventory> inventory_;
  /// Taken already (never false again).
  bool _inInventory = false;
  /// Local scale before pickup, and the scale in the slot.
  Vec3 originalScale_{1, 1, 1}, calculatedScale_{1, 1, 1};
  /// The slot position given at pickup.
  Vec3 CalcInvPosition_{0, 0, 0};
  /// Target of the last move started.
  Vec3 targetPosition_{0, 0, 0};
  bool _isLerping = false;
  bool _isFading = false;

  /// Hands the item to the player's inventory (once).
  void Action() override;
  /// Flies to the slot at `toPosition` (row coordinates).
  void Pickup(const Vec3& toPosition);
  /// Moves before the player at full size; ExitGrab returns it after 0.3 s.
  void Grab();
  void ExitGrab(bool fadeOut);
  /// Stops moving, returns to its original parent with its colliders on.
  void Drop();
  void FadeIn();
  void FadeOut();
  void SetAlpha(float aValue);
  /// Local scale at which its largest dimension is 0.15 units.
  Vec3 CalcInventoryScale();
  bool IsBusy() const { return _isLerping; }
  const Vec3& GetTargetPosition() const { return targetPosition_; }
  /// Ends its moves, fades and removal (before it is taken out of the inventory's hands).
  void Release();

  void Awake() override;

 private:
  void LerpToPosition(const Vec3& position, const Vec3& euler, const Vec3& scale);
  void StartMove(const Vec3& position, const Vec3& euler, const Vec3& scale);
  void FadeTo(float alpha);
  void PlayUse() override;
  void DestroyUsed() override;
  void SetColliders(bool on);
  Routine DelayedReturn(float wait);
  Routine DestroyRoutine();

  std::vector<Ref<Collider>> Colliders_;
  std::vector<Ref<MeshRenderer>> MeshRenderers_;
  std::vector<Ref<SpriteRenderer>> SpriteRenderers_;
  RoutineHandle FadeRoutine_, LerpLatencyRoutine_, MoveRoutine_;
};

}  // namespace hush
