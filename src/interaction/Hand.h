#pragma once
// The player's hand, below "Shoulder": holds at most one item (objItemHands) in its child
// "Slot". Taking another item throws the held one to the floor; the interaction controller
// presents the held item when it unlocks what is in focus, and drops it when the player acts
// with nothing in focus. Acting on an enemy fires the gun the player has taken, if any.

#include <string_view>

#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"

namespace hush {

class Animator;
class GunRole;
class objItemHands;

class Hand : public Behaviour {
  HUSH_COMPONENT(Hand, Behaviour)
 public:
  static void Reflect(TypeBuilder<Hand>& t);

  /// The hand model's animator (on or below the hand).
  Ref<Animator> Animator_;
  /// Local position in the scene.
  Vec3 OriginalPosition_{0, 0, 0};
  /// The original position lowered by 0.15 and moved back by 0.1.
  Vec3 HiddenPosition_{0, 0, 0};
  /// Where the hand eases to (the hidden position).
  Vec3 TargetPosition_{0, 0, 0};
  /// Easing factor per second.
  float speed = 9.0f;
  /// The child "Slot" the held item is attached to (the hand itself when missing).
  Ref<GameObject> handSlot_;
  /// The held item, or none.
  Ref<objItemHands> itemInHand_;
  /// Layer mask of the floor test when dropping: "Default".
  int layers_ = 0;
  /// Farthest a strike without a gun reaches, units along the view (an arm's length).
  float punchReach = 1.2f;

  /// Takes `item` (its action); the old item is dropped silently first.
  void NewItem(objItemHands* item);
  /// Attaches `item` to the slot and starts its move in.
  void EquipItem(objItemHands* item);
  /// The held item (null when none).
  objItemHands* item() const;
  /// Hides or shows the held item.
  void Hide();
  void Show();

  /// The hand holds an item.
  bool CheckForItem() const;
  bool CheckForItemName(std::string_view itemName) const;
  void GrabItem(std::string_view itemName);
  void ExitGrabItem();
  bool DropItem(bool playSound);
  /// An item is held or a gun has been taken.
  bool CheckForGun() const;
  void AimEnemy();
  /// Fires the taken gun at `enemy` (its answer is the hit); without a gun the hand, bare or
  /// holding an item, strikes an enemy within `punchReach`.
  bool Shoot(GameObject* enemy, float distance);
  int GetItemIconNumber() const;
  void UseItem(std::string_view itemName, bool useUp);

  /// Cross-fades of the hand animator, for scene bindings and animation events.
  void Animation_Hold();
  void Animation_Push();
  void Animation_Grab();
  void Animation_Look();
  void Animation_Show();
  void Animation_Press();
  void Animation_Idle();
  void Animation_Reload();
  /// One of "Hand_Shoot1".."Hand_Shoot3" at random.
  void Animation_Shoot();

  void Awake() override;
  void FixedUpdate() override;

 private:
  void CrossFade(std::string_view state, float seconds);
  /// The shown gun below the player's root, or null.
  GunRole* TakenGun() const;
  bool presenting_ = false;
};

}  // namespace hush
