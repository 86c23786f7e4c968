/*
 * Carries an item through its time on the belt: Pickup flies it shrunk into a slot, Grab presents
 * it at its original scale, and ExitGrab sends it back after a delay. Awake must run first,
 * because it gathers the colliders and renderers and works out the slot scale used by later moves.
 * Moves, delayed returns and fades run as routines with a handle each, and starting one stops its
 * predecessor. The routines share `_isLerping` and `_isFading` with the item, so DestroyUsed, Drop
 * and Release clear the flags of what they stop.
 */
#include "interaction/objItemInventory.h"

#include <algorithm>

#include "interaction/Interactable.h"
#include "interaction/Inventory.h"
#include "interaction/ItemMotion.h"
#include "platform/anim/Animator.h"
#include "platform/base/Log.h"
#include "platform/mesh/Bounds.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"

namespace hush {

namespace {
constexpr float kRowGrabForward = 0.4f;  // the presented item sits this far before the row
constexpr float kRowExitGrabWait = 0.3f;
}  // namespace

void objItemInventory::Reflect(TypeBuilder<objItemInventory>& t) {
  // The strings are registered separately from the C++ names (`InvPosition_` is "_InvPosition"),
  // so renaming a member does not change them.
  t.Field("_InvPosition", &objItemInventory::InvPosition_)
      .Field("_InventoryRotation", &objItemInventory::InventoryRotation_)
      .Field("_GrabPosition", &objItemInventory::GrabPosition_)
      .Field("_GrabRotation", &objItemInventory::GrabRotation_)
      .Field("_lerpTime", &objItemInventory::lerpTime_)
      .Field("_useableCounter", &objItemInventory::useableCounter_)
      .Field("_Animator", &objItemInventory::Animator_)
      .Field("_originalParent", &objItemInventory::originalParent_)
      .Field("_Interactable", &objItemInventory::Interactable_)
      .Field("_inventory", &objItemInventory::inventory_)
      .Field("_inInventory", &objItemInventory::_inInventory)
      .Field("_originalScale", &objItemInventory::originalScale_)
      .Field("_calculatedScale", &objItemInventory::calculatedScale_)
      .Field("_CalcInvPosition", &objItemInventory::CalcInvPosition_)
      .Field("_targetPosition", &objItemInventory::targetPosition_)
      .Field("_isLerping", &objItemInventory::_isLerping)
      .Field("_isFading", &objItemInventory::_isFading)
      .Plays<InteractableActionRole>();
  t.Method("Action", &objItemInventory::Action)
      .Method("Grab", &objItemInventory::Grab)
      .Method("ExitGrab", &objItemInventory::ExitGrab)
      .Method("Drop", &objItemInventory::Drop)
      .Method("FadeIn", &objItemInventory::FadeIn)
      .Method("FadeOut", &objItemInventory::FadeOut)
      .Method("SetAlpha", &objItemInventory::SetAlpha);
}

void objItemInventory::Awake() {
  for (Collider* c : GetComponentsInChildren<Collider>(true)) Colliders_.emplace_back(c);
  for (MeshRenderer* r : GetComponentsInChildren<MeshRenderer>(true))
    MeshRenderers_.emplace_back(r);
  for (SpriteRenderer* r : GetComponentsInChildren<SpriteRenderer>(true))
    SpriteRenderers_.emplace_back(r);
  Animator_ = GetComponentInChildren<Animator>(true);
  originalParent_ = gameObject().parent();
  Interactable_ = GetComponent<Interactable>();
  originalScale_ = transform().localScale();
  // Needs `MeshRenderers_` filled and the local scale still untouched, so it comes after both
  // steps above.
  calculatedScale_ = CalcInventoryScale();
  // Looked up only here; without a tagged player `inventory_` stays null and Action does nothing.
  if (GameObject* player = engine().FindWithTag("Playr"))
    inventory_ = player->GetComponentInChildren<Inventory>(true);
}

Vec3 objItemInventory::CalcInventoryScale() {
  // The whole model's box: an item built of parts is measured as one, not by its first part.
  bool any = false;
  Bounds box;
  for (const Ref<MeshRenderer>& ref : MeshRenderers_) {
    const MeshRenderer* r = ref.get();
    if (!r) continue;
    // The first live renderer replaces the default box; encapsulating into that default could
    // stretch the result to a point outside the model.
    if (!any) {
      box = r->bounds();
      any = true;
    } else {
      box.Encapsulate(r->bounds().min());
      box.Encapsulate(r->bounds().max());
    }
  }
  Vec3 size(kSlotSize);
  if (any) {
    size = box.size();
  } else {
    log::Warning("{}: inventory item has no mesh renderer to measure; it keeps its size ({} units)",
                 gameObject().path(), kSlotSize);
  }
  // The largest side, ties included: every item fits its slot.
  float picked = std::max({size.x, size.y, size.z});
  // A model without extent would divide by zero below; using the slot size makes the factor 1.
  if (picked <= 1e-6f) picked = kSlotSize;
  // Scales all axes alike, keeping proportions: a longest side of 0.6 gives 0.15 / 0.6 = 0.25, so
  // a local scale of 2 becomes 0.5.
  return transform().localScale() * (kSlotSize / picked);
}

// The flag is set only once an inventory was found, so an action without one leaves the item free
// to be taken later.
void objItemInventory::Action() {
  if (_inInventory) return;
  Inventory* inv = inventory_.get();
  if (!inv) return;
  inv->AddItem(this);
  _inInventory = true;
}

void objItemInventory::Pickup(const Vec3& toPosition) {
  // Kept because DelayedReturn flies back to it. With an offset x of 0.02 and a slot x of 0.45 the
  // item rests at 0.47.
  CalcInvPosition_ = Vec3(InvPosition_.x + toPosition.x, InvPosition_.y, InvPosition_.z);
  LerpToPosition(CalcInvPosition_, InventoryRotation_, calculatedScale_);
  if (Interactable* i = Interactable_.get()) i->DestroyIcon();
  SetColliders(false);
  // A body left dynamic would fall out of the belt.
  if (Rigidbody* rb = GetComponent<Rigidbody>()) rb->SetIsKinematic(true);
}

void objItemInventory::SetColliders(bool on) {
  for (const Ref<Collider>& c : Colliders_)
    if (Collider* col = c.get()) col->SetEnabled(on);
}

void objItemInventory::LerpToPosition(const Vec3& position, const Vec3& euler, const Vec3& scale) {
  // Cancels a return still waiting from ExitGrab; otherwise it would pull a newly grabbed item
  // back to its slot.
  StopRoutine(LerpLatencyRoutine_);
  StartMove(position, euler, scale);
}

void objItemInventory::StartMove(const Vec3& position, const Vec3& euler, const Vec3& scale) {
  // Two moves at once would both write this transform.
  StopRoutine(MoveRoutine_);
  targetPosition_ = position;
  _isLerping = true;
  MoveRoutine_ = StartRoutine(
      MoveItemLocal(transform(), position, euler, scale, lerpTime_, engine().clock(), _isLerping));
}

void objItemInventory::Grab() {
  const float rowX = inventory_ ? inventory_->transform().localPosition().x : 0.0f;
  // Subtracting the row's own x cancels its shift: with the row at -0.45 the item goes to local x
  // 0.45, plus the grab offset.
  LerpToPosition(Vec3(-rowX, 0, kRowGrabForward) + GrabPosition_, GrabRotation_, originalScale_);
  FadeIn();
  if (Animator* a = Animator_.get()) a->CrossFadeInFixedTime("GrabIdle", 0.1f);
}

void objItemInventory::ExitGrab(bool /*fadeOut*/) {
  // Repeated calls restart the wait instead of queuing several returns.
  StopRoutine(LerpLatencyRoutine_);
  LerpLatencyRoutine_ = StartRoutine(DelayedReturn(kRowExitGrabWait));
}

Routine objItemInventory::DelayedReturn(float wait) {
  co_await Wait(wait);
  // Lets a running "Use" animation finish before the item leaves its presented pose; without an
  // animator there is no further wait.
  while (Animator_ && Animator_->currentClip() &&
         Animator_->GetCurrentAnimatorStateInfo(0).IsName("Use"))
    co_await NextFrame();
  // Calls StartMove directly, since LerpToPosition would stop `LerpLatencyRoutine_`, the very
  // routine running here.
  StartMove(CalcInvPosition_, InventoryRotation_, calculatedScale_);
  // Whether the belt is hidden is read now, when the item turns back.
  if (Inventory* inv = inventory_.get(); inv && !inv->CheckFadeStatus()) FadeOut();
  co_await NextFrame();
}

void objItemInventory::PlayUse() {
  if (Animator* a = Animator_.get()) a->Play("Use");
}

void objItemInventory::DestroyUsed() {
  StopRoutine(LerpLatencyRoutine_);
  StopRoutine(MoveRoutine_);
  // A stopped move can no longer clear the flag, and IsBusy would keep reporting true.
  _isLerping = false;
  gameObject().SetParent(originalParent_.get(), true);
  SetColliders(false);
  // No handle is kept, so of the methods here only Release, through StopAllRoutines, can call off
  // the removal.
  StartRoutine(DestroyRoutine());
}

Routine objItemInventory::DestroyRoutine() {
  co_await Wait(1.0f);
  while (Animator_ && Animator_->currentClip() &&
         Animator_->GetCurrentAnimatorStateInfo(0).IsName("Use"))
    co_await NextFrame();
  // FadeTo raises `_isFading` before it returns, so the loop below holds the object until the fade
  // is over.
  FadeOut();
  while (_isFading) co_await NextFrame();
  engine().Destroy(&gameObject());
}

void objItemInventory::Drop() {
  StopRoutine(LerpLatencyRoutine_);
  StopRoutine(MoveRoutine_);
  _isLerping = false;
  gameObject().SetParent(originalParent_.get(), true);
  SetColliders(true);
}

void objItemInventory::Release() {
  StopAllRoutines();
  _isLerping = _isFading = false;
}

void objItemInventory::SetAlpha(float aValue) {
  SetItemAlpha(MeshRenderers_, SpriteRenderers_, aValue);
}

void objItemInventory::FadeTo(float alpha) {
  StopRoutine(FadeRoutine_);
  // Set before the routine starts, so callers can wait on it at once.
  _isFading = true;
  FadeRoutine_ = StartRoutine(FadeItemAlpha(MeshRenderers_, SpriteRenderers_, alpha, kItemFadeTime,
                                            engine().clock(), _isFading));
}

void objItemInventory::FadeIn() {
  FadeTo(1.0f);
}

void objItemInventory::FadeOut() {
  FadeTo(0.0f);
}

}  // namespace hush
