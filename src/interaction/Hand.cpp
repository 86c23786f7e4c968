#include "interaction/Hand.h"

#include "interaction/Interactable.h"
#include "interaction/objItemHands.h"
#include "platform/anim/Animator.h"
#include "platform/base/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"
#include "roles/GunRole.h"

namespace hush {

namespace {
constexpr float kFloorSearch = 20.0f;  // units below the item a floor must be for a drop
}

void Hand::Reflect(TypeBuilder<Hand>& t) {
  t.Field("_Animator", &Hand::Animator_)
      .Field("_OriginalPosition", &Hand::OriginalPosition_)
      .Field("_HiddenPosition", &Hand::HiddenPosition_)
      .Field("_TargetPosition", &Hand::TargetPosition_)
      .Field("speed", &Hand::speed)
      .Field("_handSlot", &Hand::handSlot_)
      .Field("_itemInHand", &Hand::itemInHand_)
      .Field("_layers", &Hand::layers_)
      .Field("punchReach", &Hand::punchReach);
  t.Method("DropItem", &Hand::DropItem)
      .Method("ExitGrabItem", &Hand::ExitGrabItem)
      .Method("AimEnemy", &Hand::AimEnemy)
      .Method("Hide", &Hand::Hide)
      .Method("Show", &Hand::Show)
      .Method("Animation_Hold", &Hand::Animation_Hold)
      .Method("Animation_Push", &Hand::Animation_Push)
      .Method("Animation_Grab", &Hand::Animation_Grab)
      .Method("Animation_Look", &Hand::Animation_Look)
      .Method("Animation_Show", &Hand::Animation_Show)
      .Method("Animation_Press", &Hand::Animation_Press)
      .Method("Animation_Idle", &Hand::Animation_Idle)
      .Method("Animation_Reload", &Hand::Animation_Reload)
      .Method("Animation_Shoot", &Hand::Animation_Shoot);
}

void Hand::Awake() {
  Animator_ = GetComponentInChildren<Animator>(true);
  OriginalPosition_ = transform().localPosition();
  HiddenPosition_ = OriginalPosition_ + Vec3(0, -0.15f, -0.1f);
  // Target and start are both the hidden position, so the hand rests there until the target
  // changes.
  TargetPosition_ = HiddenPosition_;
  transform().SetLocalPosition(HiddenPosition_);
  GameObject* slot = gameObject().Find("Slot");
  if (!slot) {
    log::Warning("{}: Hand has no child \"Slot\"; items are held at the hand itself",
                 gameObject().path());
    slot = &gameObject();
  }
  handSlot_ = slot;
  // Only colliders on the Default layer count as floor for DropItem.
  layers_ = static_cast<int>(engine().System<PhysicsWorld>().LayerMask({"Default"}));
}

void Hand::FixedUpdate() {
  Transform& tr = transform();
  // Each step covers a share of the distance left: speed 5 at a 0.02 s step gives 10 percent. The
  // cap at 1 keeps a high speed from overshooting.
  const float k = std::min(1.0f, engine().clock().fixedDeltaTime() * speed);
  tr.SetLocalPosition(tr.localPosition() + (TargetPosition_ - tr.localPosition()) * k);
}

void Hand::NewItem(objItemHands* item) {
  // The item already held is refused too, or it would be dropped and picked up again.
  if (!item || item->IsBusy() || item == itemInHand_.get()) return;
  // If the old item cannot be put down, it stays in the hand and the new one is not taken.
  if (itemInHand_ && !DropItem(false)) return;
  EquipItem(item);
}

// Needs a non-null item and an empty hand: an earlier itemInHand_ is overwritten without being
// dropped.
void Hand::EquipItem(objItemHands* item) {
  itemInHand_ = item;
  presenting_ = false;
  item->gameObject().SetParent(handSlot_.get(), true);
  item->Pickup();
}

bool Hand::DropItem(bool playSound) {
  objItemHands* item = itemInHand_.get();
  if (!item) return false;
  RaycastHit hit;
  const bool floor =
      engine().System<PhysicsWorld>().Raycast(item->transform().position(), Vec3(0, -1, 0), hit,
                                              kFloorSearch, static_cast<uint32_t>(layers_));
  // The item stays held over a deep gap or while it touches something: with the floor 25 units
  // down, the 20-unit ray misses and the drop is refused.
  if (!floor || item->IsColliding()) return false;
  item->Drop(playSound);
  itemInHand_.Reset();
  presenting_ = false;
  return true;
}

objItemHands* Hand::item() const {
  return itemInHand_.get();
}

bool Hand::CheckForItem() const {
  return static_cast<bool>(itemInHand_);
}

bool Hand::CheckForItemName(std::string_view itemName) const {
  const objItemHands* item = itemInHand_.get();
  return item && item->gameObject().name() == itemName;
}

void Hand::GrabItem(std::string_view itemName) {
  if (!CheckForItemName(itemName)) return;
  itemInHand_->Grab();
  // Remembers that a grab took place, so that ExitGrabItem ends only a grab begun here.
  presenting_ = true;
}

void Hand::ExitGrabItem() {
  if (!presenting_) return;
  presenting_ = false;
  if (objItemHands* item = itemInHand_.get()) item->ExitGrab();
}

void Hand::UseItem(std::string_view itemName, bool useUp) {
  if (!CheckForItemName(itemName)) return;
  objItemHands* item = itemInHand_.get();
  // An item used up leaves the hand in every case; a plain use keeps it only when Use returns
  // true.
  bool stays = false;
  if (useUp) {
    item->UseUp();
  } else {
    stays = item->Use();
  }
  if (!stays) {
    itemInHand_.Reset();
    presenting_ = false;
  }
}

void Hand::AimEnemy() {
  if (itemInHand_) Animation_Hold();
}

GunRole* Hand::TakenGun() const {
  const GameObject* root = &gameObject();
  while (root->parent()) root = root->parent();
  // Looked up at the moment: the gun joins the player only when it is picked up.
  GunRole* gun = FindRoleBelow<GunRole>(root).get();
  // A gun that is found but not active counts as no gun.
  return gun && gun->IsActive() ? gun : nullptr;
}

bool Hand::CheckForGun() const {
  // A held item is enough here, whatever it is; the gun is looked up only when the hand is empty.
  return CheckForItem() || TakenGun() != nullptr;
}

bool Hand::Shoot(GameObject* enemy, float distance) {
  // With a gun taken, the gun decides: a shot in the cooldown or an empty click hits nothing.
  if (GunRole* gun = TakenGun()) return gun->FireAt(enemy);
  // A fist or a torch reaches no farther than an arm.
  return distance <= punchReach;
}

int Hand::GetItemIconNumber() const {
  const objItemHands* item = itemInHand_.get();
  const Interactable* i = item ? item->Interactable_.get() : nullptr;
  // 0 also covers an empty hand and an item without an Interactable.
  return i ? i->IconNumber_ : 0;
}

void Hand::Hide() {
  // Passed on to the held item; the hand's own target position stays as it is.
  if (objItemHands* item = itemInHand_.get()) item->Hide();
}

void Hand::Show() {
  if (objItemHands* item = itemInHand_.get()) item->Show();
}

void Hand::CrossFade(std::string_view state, float seconds) {
  if (Animator* a = Animator_.get()) a->CrossFadeInFixedTime(state, seconds);
}

void Hand::Animation_Hold() {
  CrossFade("Hand_Hold", 0.1f);
}
void Hand::Animation_Push() {
  CrossFade("Hand_Push", 0.04f);
}
void Hand::Animation_Grab() {
  CrossFade("Hand_Grab", 0.03f);
}
void Hand::Animation_Look() {
  CrossFade("Hand_Look", 0.03f);
}
void Hand::Animation_Show() {
  CrossFade("Hand_Show", 0.03f);
}
void Hand::Animation_Press() {
  CrossFade("Hand_Press", 0.03f);
}
void Hand::Animation_Idle() {
  CrossFade("Hand_Idle", 0.04f);
}
void Hand::Animation_Reload() {
  CrossFade("Hand_Reload", 0.005f);
}

void Hand::Animation_Shoot() {
  static constexpr std::string_view kShots[] = {"Hand_Shoot1", "Hand_Shoot2", "Hand_Shoot3"};
  // Range leaves out its upper bound, so the index is 0, 1 or 2; a new state name needs the 3
  // raised as well.
  CrossFade(kShots[engine().random().Range(0, 3)], 0.001f);
}

}  // namespace hush
