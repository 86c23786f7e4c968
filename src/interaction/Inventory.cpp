/*
 * Keeps the carried items as a row of slots below this object and slides the whole row so that it
 * stays centred. AddItem gives each item a fixed local slot, then CalcInventoryPosition and
 * LerpToPosition set a target that FixedUpdate moves to. Items can also be grabbed for
 * presentation; lastFoundItem_ remembers which one until ExitGrabItem. fadeIN_ holds the
 * visibility of the row and is applied to newcomers and to released items as well.
 */
#include "interaction/Inventory.h"

#include <algorithm>

#include "interaction/ItemMotion.h"
#include "interaction/objItemInventory.h"
#include "platform/base/Log.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"

namespace hush {

void Inventory::Reflect(TypeBuilder<Inventory>& t) {
  t.Field("_items", &Inventory::items_)
      .Field("_originalPosition", &Inventory::originalPosition_)
      .Field("_itemSlotSize", &Inventory::itemSlotSize_)
      .Field("_speed", &Inventory::speed_)
      .Field("_lerpSpeed", &Inventory::lerpSpeed_)
      .Field("_timeStartedLerping", &Inventory::timeStartedLerping_)
      .Field("_timeTakenDuringLerp", &Inventory::timeTakenDuringLerp_)
      .Field("_isLerping", &Inventory::_isLerping)
      .Field("_startPosition", &Inventory::startPosition_)
      .Field("_targetPosition", &Inventory::targetPosition_)
      .Field("_lastFoundItem", &Inventory::lastFoundItem_)
      .Field("_fadeIN", &Inventory::fadeIN_);
  t.Method("FadeInItems", &Inventory::FadeInItems)
      .Method("FadeOutItems", &Inventory::FadeOutItems)
      .Method("ExitGrabItem", &Inventory::ExitGrabItem);
}

// The resting place every later centring is measured from, so it is read before the row first
// moves.
void Inventory::Awake() {
  originalPosition_ = transform().localPosition();
}

// Items placed on their spot leave without a use; their entries read null.
void Inventory::ForgetRemoved() {
  // Has to run before front() or back() is dereferenced, as AddItem and CalcInventoryPosition do
  // so without a null check.
  std::erase_if(items_, [](const Ref<objItemInventory>& i) { return !i; });
}

void Inventory::AddItem(objItemInventory* newItem) {
  if (!newItem) return;
  ForgetRemoved();
  newItem->gameObject().SetParent(&gameObject(), true);
  if (fadeIN_) {
    newItem->FadeIn();
  } else {
    newItem->FadeOut();
  }
  Vec3 slot(0);
  // The next slot follows the last item's slot (not where it is moving now: it may be
  // presented before the player at that moment).
  if (!items_.empty()) slot = items_.back()->CalcInvPosition_ + Vec3(itemSlotSize_, 0, 0);
  newItem->Pickup(slot);
  items_.emplace_back(newItem);
  LerpToPosition(CalcInventoryPosition());
}

Vec3 Inventory::CalcInventoryPosition() {
  ForgetRemoved();
  if (items_.size() <= 1) return originalPosition_;
  log::Info("Reset Inventory Position");
  // Middle between the first and last slot: for x = 0, 0.2 and 0.4 it is 0.2, and moving the row
  // by -0.2 puts the middle item at the original position.
  const float m = 0.5f * (items_.front()->CalcInvPosition_.x + items_.back()->CalcInvPosition_.x);
  return Vec3(originalPosition_.x - m, originalPosition_.y, originalPosition_.z);
}

// Moves at constant speed_, so the duration follows from the distance: 0.6 units at speed 0.3 take
// 2 s. A call during a move starts again from the current position.
void Inventory::LerpToPosition(const Vec3& to) {
  startPosition_ = transform().localPosition();
  targetPosition_ = to;
  lerpSpeed_ = speed_;
  timeStartedLerping_ = static_cast<float>(engine().clock().time());
  const float distance = glm::length(to - startPosition_);
  timeTakenDuringLerp_ = lerpSpeed_ > 0 ? distance / lerpSpeed_ : 0.0f;
  // Jumps straight to the target when there is no distance or no speed, which also keeps
  // FixedUpdate from dividing by zero.
  if (distance <= 1e-6f || timeTakenDuringLerp_ <= 0) {
    transform().SetLocalPosition(to);
    _isLerping = false;
    return;
  }
  _isLerping = true;
}

void Inventory::FixedUpdate() {
  if (!_isLerping) return;
  const float t =
      (static_cast<float>(engine().clock().time()) - timeStartedLerping_) / timeTakenDuringLerp_;
  transform().SetLocalPosition(SlerpVector(startPosition_, targetPosition_, t));
  // The step that reaches the end still writes the position before the movement is switched off.
  if (t >= 1.0f) _isLerping = false;
}

objItemInventory* Inventory::FindItem(std::string_view searchName) const {
  for (const Ref<objItemInventory>& i : items_) {
    if (objItemInventory* item = i.get(); item && item->gameObject().name() == searchName)
      return item;
  }
  return nullptr;
}

// Returns the index of the first item with that name, not a number of items: a match in the third
// entry gives 2, no match gives -1.
int Inventory::FindItemCount(std::string_view searchName) const {
  for (size_t n = 0; n < items_.size(); ++n) {
    if (const objItemInventory* item = items_[n].get();
        item && item->gameObject().name() == searchName)
      return static_cast<int>(n);
  }
  return -1;
}

bool Inventory::CheckForItemName(std::string_view itemName) const {
  return FindItem(itemName) != nullptr;
}

// Entries of destroyed items may still be in the list, so a non-empty list is not proof of an
// item.
bool Inventory::HasAnyItems() const {
  return std::any_of(items_.begin(), items_.end(),
                     [](const Ref<objItemInventory>& i) { return static_cast<bool>(i); });
}

void Inventory::GrabItem(std::string_view itemName) {
  objItemInventory* item = FindItem(itemName);
  if (!item) return;
  item->Grab();
  lastFoundItem_ = item;
}

void Inventory::ExitGrabItem() {
  // The argument tells the item whether the row is faded out at this moment, as that may have
  // changed since the grab.
  if (objItemInventory* item = lastFoundItem_.get()) item->ExitGrab(!fadeIN_);
  lastFoundItem_.Reset();
}

// The item leaves the list when it is used up or when Use returns false; true keeps it. The
// remaining items keep their slots, and the row is centred again at the next AddItem.
void Inventory::UseItem(std::string_view itemName, bool useUp) {
  const int index = FindItemCount(itemName);
  if (index < 0) return;
  objItemInventory* item = items_[static_cast<size_t>(index)].get();
  if (useUp) {
    item->UseUp();
  } else if (item->Use()) {
    return;
  }
  // Forgotten before the entry goes, so a later ExitGrabItem does not act on an item that has left
  // the inventory.
  if (lastFoundItem_.get() == item) lastFoundItem_.Reset();
  items_.erase(items_.begin() + index);
}

void Inventory::FadeInItems() {
  fadeIN_ = true;
  for (const Ref<objItemInventory>& i : items_)
    if (objItemInventory* item = i.get()) item->FadeIn();
}

void Inventory::FadeOutItems() {
  fadeIN_ = false;
  for (const Ref<objItemInventory>& i : items_) {
    objItemInventory* item = i.get();
    // A grabbed item stays visible while the rest fades; ExitGrabItem passes it the faded state on
    // release.
    if (item && item != lastFoundItem_.get()) item->FadeOut();
  }
}

}  // namespace hush
