#pragma once
// The player's inventory: a row of small item models (objItemInventory) below the view, like
// a belt. Each item taken flies into the next slot; the row re-centres as it grows. Items
// leave only by being used up (or placed on their spot).

#include <string_view>
#include <vector>

#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"

namespace hush {

class objItemInventory;

class Inventory : public Behaviour {
  HUSH_COMPONENT(Inventory, Behaviour)
 public:
  static void Reflect(TypeBuilder<Inventory>& t);

  /// Items in the order taken (gaps left by used items are not closed).
  std::vector<Ref<objItemInventory>> items_;
  /// Local position at creation: the row is centred on it.
  Vec3 originalPosition_{0, 0, 0};
  /// Spacing of the slots along local x, units.
  float itemSlotSize_ = 0.15f;
  /// Speed of the re-centring move, units per second.
  float speed_ = 0.4f;
  /// Speed of the running re-centring move.
  float lerpSpeed_ = 1.7f;
  /// Start time and duration (s) of the running re-centring move.
  float timeStartedLerping_ = 0, timeTakenDuringLerp_ = 1;
  /// A re-centring move is running.
  bool _isLerping = false;
  Vec3 startPosition_{0, 0, 0}, targetPosition_{0, 0, 0};
  /// The item being presented, or none.
  Ref<objItemInventory> lastFoundItem_;
  /// The inventory is shown.
  bool fadeIN_ = false;

  /// Takes `newItem` into the next slot.
  void AddItem(objItemInventory* newItem);
  /// The first item whose object is named exactly `searchName`, or null.
  objItemInventory* FindItem(std::string_view searchName) const;
  /// Its index in `_items`, or -1.
  int FindItemCount(std::string_view searchName) const;
  /// Fades every item in (the inventory is shown) or out (all but the presented one).
  void FadeInItems();
  void FadeOutItems();
  /// At least one item is kept.
  bool HasAnyItems() const;
  /// The inventory is shown.
  bool CheckFadeStatus() const { return fadeIN_; }
  /// Where the row sits so that its first and last slots centre on the original position.
  Vec3 CalcInventoryPosition();

  /// An item whose object is named exactly `itemName` is kept.
  bool CheckForItemName(std::string_view itemName) const;
  void GrabItem(std::string_view itemName);
  void ExitGrabItem();
  void UseItem(std::string_view itemName, bool useUp);

  void Awake() override;
  void FixedUpdate() override;

 private:
  void LerpToPosition(const Vec3& to);
  void ForgetRemoved();
};

}  // namespace hush
