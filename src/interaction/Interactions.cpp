/*
 * Runs the focus and action loop of the player's view. Update turns the centre ray into a target,
 * and Recognize, Recognition and Deselect keep the focus state (lastRecognized, lRI_,
 * actionAllowed_, CRAutoClick) in step with the reticle, underline text, touch buttons and grabbed
 * items. Action then uses that state, whether it is called by the input of the control mode or by
 * the gaze timer. Inspection runs beside this: LookAtObject sets carriedObject, which suspends
 * focus, and FixedUpdate moves the object until DropLookObjectRoutine clears it. FixedCam and
 * FixedCamOff, like ModForPauseEnter and ModForPauseExit, save and restore shared state and have
 * to be called in pairs.
 */
#include "interaction/Interactions.h"

#include <algorithm>
#include <cmath>

#include "core/Management.h"
#include "core/Settings.h"
#include "interaction/Hand.h"
#include "interaction/Interactable.h"
#include "interaction/Inventory.h"
#include "interaction/ItemMotion.h"
#include "interaction/Reticle.h"
#include "interaction/ReticleSprite.h"
#include "platform/base/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/input/KeyCodeCodec.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/vr/VrRuntime.h"
#include "player/Player.h"
#include "roles/EnemyRole.h"

namespace hush {

namespace {

constexpr int kUiLayer = 5;
// Multiplied by the fixed step: with a step of 0.02 s the factor is 0.8, so a returning object
// makes 0.8 of its remaining turn in one step.
constexpr float kWatchFollow = 40.0f;  // interpolation factor per second of the watched object

MeshRenderer* FirstRenderer(GameObject& o) {
  return o.GetComponentInChildren<MeshRenderer>(true);
}

}  // namespace

// The strings are the registered names and need not match the C++ members: "_lRI" is lRI_. Routine
// handles and focusDistance_ are not registered.
void Interactions::Reflect(TypeBuilder<Interactions>& t) {
  t.Field("cam", &Interactions::cam)
      .Field("_interactionDistance", &Interactions::interactionDistance_)
      .Field("_enemyDistance", &Interactions::enemyDistance_)
      .Field("VRAutoclickTime", &Interactions::VRAutoclickTime)
      .Field("speed", &Interactions::speed)
      .Field("UseLM", &Interactions::UseLM)
      .Field("_FullLM", &Interactions::FullLM_)
      .Field("InputMode", &Interactions::InputMode)
      .Field("btnFire1", &Interactions::btnFire1)
      .Field("_Fire1Down", &Interactions::Fire1Down_)
      .Field("VRMode", &Interactions::VRMode)
      .Field("VRAutoClick", &Interactions::VRAutoClick)
      .Field("lastRecognized", &Interactions::lastRecognized)
      .Field("_lRI", &Interactions::lRI_)
      .Field("_actionAllowed", &Interactions::actionAllowed_)
      .Field("_Watching", &Interactions::Watching_)
      .Field("_WatchSlot", &Interactions::WatchSlot_)
      .Field("carriedObject", &Interactions::carriedObject)
      .Field("_WatchOriginalParent", &Interactions::WatchOriginalParent_)
      .Field("origPickPos", &Interactions::origPickPos)
      .Field("origPickRot", &Interactions::origPickRot)
      .Field("_OriginalPickupObjectColor", &Interactions::OriginalPickupObjectColor_)
      .Field("_LookObjDropable", &Interactions::LookObjDropable_)
      .Field("rotateOnPickup", &Interactions::rotateOnPickup)
      .Field("fixedCam", &Interactions::fixedCam)
      .Field("_HeadPosition", &Interactions::HeadPosition_)
      .Field("_Player", &Interactions::Player_)
      .Field("_Hand", &Interactions::Hand_)
      .Field("_Inventory", &Interactions::Inventory_)
      .Field("_Management", &Interactions::Management_)
      .Field("_TouchControls", &Interactions::TouchControls_)
      .Field("_Reticle", &Interactions::Reticle_)
      .Field("_ReticleSprite", &Interactions::ReticleSprite_)
      .Field("myUnderline", &Interactions::myUnderline)
      .Field("myAutoWalk", &Interactions::myAutoWalk)
      .Field("_PP", &Interactions::PP_)
      .Field("_objItemHands", &Interactions::objItemHands_)
      .Plays<InteractionsRole>();
  t.Method("Action", &Interactions::Action)
      .Method("LookAtObject", &Interactions::LookAtObject)
      .Method("FixedCam", &Interactions::FixedCam)
      .Method("FixedCamOff", &Interactions::FixedCamOff)
      .Method("ModForPauseEnter", &Interactions::ModForPauseEnter)
      .Method("ModForPauseExit", &Interactions::ModForPauseExit)
      .Method("DisableMovement", &Interactions::DisableMovement)
      .Method("EnableMovement", &Interactions::EnableMovement)
      .Method("ResetWatchSlotPosition", &Interactions::ResetWatchSlotPosition);
}

// Turns false as soon as the focused object is destroyed, even before Deselect has undone the rest
// of the focus.
bool Interactions::IsObjectInFocus() const {
  return static_cast<bool>(lastRecognized);
}

void Interactions::Awake() {
  physics_ = &engine().System<PhysicsWorld>();
  input_ = &engine().System<InputSystem>();
  cam = Camera::main(engine());
  Player_ = GetComponentInParent<Player>(true);
  GameObject* playerRoot = Player_ ? &Player_->gameObject() : nullptr;
  if (playerRoot) {
    Hand_ = playerRoot->GetComponentInChildren<Hand>(true);
    Inventory_ = playerRoot->GetComponentInChildren<Inventory>(true);
  }
  ReticleSprite_ = GetComponentInChildren<ReticleSprite>(true);
  Reticle_ = GetComponentInChildren<Reticle>(true);
  myUnderline = FindRoleBelow<UnderlineRole>(&gameObject());
  // Climbs from this object through its parents and stops at the first one that has the role, so
  // the nearest wins.
  for (GameObject* o = &gameObject(); o && !myAutoWalk; o = o->parent())
    myAutoWalk = FindRole<GazeWalkRole>(o);

  // FullLM_ is the copy ModForPauseExit restores from, so a change to the normal mask has to reach
  // both fields.
  FullLM_ = UseLM = static_cast<int>(
      physics_->LayerMask({"Default", "Enemies", "Tool", "Ignore Player", "NoBake"}));

  if (playerRoot) TouchControls_ = FindRoleBelow<TouchControlsRole>(playerRoot);
  if (TouchControlsRole* tc = TouchControls_.get()) tc->Mode_Standard();

  if (GameObject* m = engine().FindWithTag("Management"))
    Management_ = m->GetComponent<Management>();

  // A slot already set is kept only while it is active in the hierarchy. Otherwise the search goes
  // through the parent to "WatchArm" and "WatchSlot"; if that fails, the old reference stays as it
  // was.
  if (!WatchSlot_ || !WatchSlot_->activeInHierarchy()) {
    GameObject* parent = gameObject().parent();
    GameObject* arm = parent ? parent->Find("WatchArm") : nullptr;
    GameObject* slot = arm ? arm->Find("WatchSlot") : nullptr;
    if (slot) {
      WatchSlot_ = slot;
    } else {
      log::Info("WatchSlot missing! Watching objects is broken!");
    }
  }

  if (GameObject* s = engine().FindWithTag("Settings")) {
    if (Settings* settings = s->GetComponent<Settings>()) {
      btnFire1 = static_cast<KeyCode>(settings->btnFire1);
      VRMode = settings->useVR;
    }
    PP_ = FindRoleBelow<VignetteRole>(s);
  }
}

// Focus is settled before the input is read, so an action acts on what the ray met in this same
// frame.
void Interactions::Update() {
  Camera* c = cam.get();
  // The main camera is looked up again whenever the stored one is gone. Without any camera there
  // is no ray, and the focus is dropped below.
  if (!c) cam = c = Camera::main(engine());

  bool hitSomething = false;
  ViewRay ray{};
  if (c) {
    ray = c->ViewportPointToRay(Vec3(0.5f, 0.5f, 0));
    hitSomething =
        physics_->Raycast(ray.origin, ray.direction, hit_, 100.0f, static_cast<uint32_t>(UseLM));
  }
  // An object being inspected or on its way back blocks all focus, so nothing behind it can be
  // recognised until carriedObject is cleared.
  if (!hitSomething || carriedObject) {
    Deselect();
  } else {
    // A hit on a body with several colliders counts as a hit on the body's own object, which is
    // the one whose tag is tested.
    GameObject* target = hit_.rigidbody ? &hit_.rigidbody->gameObject() : hit_.gameObject;
    // Only a container in reach is searched for contents. The item replaces it as target and then
    // passes the same tag and distance test, still with the distance of the first hit.
    if (target->CompareTag("Interactable") && target->childCount() > 0 &&
        hit_.distance <= interactionDistance_) {
      if (GameObject* item = ItemInside(*target, ray)) target = item;
    }
    if (target->CompareTag("Interactable") && hit_.distance <= interactionDistance_) {
      const ReticleSprite* sprite = ReticleSprite_.get();
      // A refused object is judged afresh every frame, so an item handed over meanwhile counts.
      if (lastRecognized != target || (sprite && sprite->Status_ == 1)) Recognize(target);
    } else if (target->CompareTag("Enemy") && hit_.distance <= enemyDistance_) {
      if (lastRecognized != target) Recognize(target);
      // Refreshed every frame, not just on recognition, because the enemy or the player may move
      // while the focus stays. Action hands this value to the hand's Shoot.
      focusDistance_ = hit_.distance;
    } else {
      Deselect();
    }
  }

  if (ActionInput()) Action();

  if (GameObject* carried = carriedObject.get(); carried && LookObjDropable_ && rotateOnPickup) {
    Transform& tr = carried->transform();
    // Turns 35 degrees per second about the object's own up axis whatever the frame rate: a frame
    // of 0.02 s adds 0.7 degrees.
    const float angle = glm::radians(35.0f * engine().clock().deltaTime());
    tr.SetRotation(glm::angleAxis(angle, tr.up()) * tr.rotation());
  }
}

// An item lying in a drawer comes into focus before the drawer around it: the ray may meet
// the drawer's wall or bottom first where it grazes the item.
GameObject* Interactions::ItemInside(GameObject& target, const ViewRay& ray) {
  physics_->RaycastAll(ray.origin, ray.direction, hits_, interactionDistance_,
                       static_cast<uint32_t>(UseLM));
  for (const RaycastHit& h : hits_) {
    GameObject* o = h.rigidbody ? &h.rigidbody->gameObject() : h.gameObject;
    // The container itself is among the hits and has to be skipped. The first descendant with the
    // tag wins, in the order the query lists the hits.
    if (o && o != &target && o->CompareTag("Interactable") && o->IsChildOf(target)) return o;
  }
  return nullptr;
}

// Gives true for one frame per press. Called once per frame from Update, since modes 4 and 5
// compare with the state left by the previous call.
bool Interactions::ActionInput() {
  switch (InputMode) {
    case 0:
      return input_->GetKeyDown(btnFire1);
    case 2:
      // No press is reported here: from now on Recognize and Recognition start the AutoClick
      // timer, and that calls Action.
      VRAutoClick = true;
      return false;
    case 3:
      return input_->GetMouseButtonDown(0);
    case 4:
      if (input_->GetKey(btnFire1)) {
        // The key is still held from an earlier frame. Fire1Down_ is cleared only on release, so a
        // long hold gives one action.
        if (Fire1Down_) return false;
        Fire1Down_ = true;
        return true;
      }
      Fire1Down_ = false;
      return false;
    case 5: {
      VrRuntime* vr = engine().FindSystem<VrRuntime>();
      // A missing or disconnected controller counts as a released trigger, so reconnecting with
      // the trigger held reads as a new press.
      const bool down = vr && vr->controller().connected && vr->controller().trigger;
      const bool pressed = down && !triggerWasDown_;
      triggerWasDown_ = down;
      return pressed;
    }
    default:  // 1: the on-screen action button calls Action itself
      return false;
  }
}

// Both targets are local positions, so they depend on the parent: zero is the watch slot during
// inspection, and origPickPos is the old place once DropLookObject has restored the original
// parent.
void Interactions::FixedUpdate() {
  GameObject* carried = carriedObject.get();
  if (!carried) return;
  const float k = kWatchFollow * engine().clock().fixedDeltaTime();
  Transform& tr = carried->transform();
  if (Watching_) {
    tr.SetLocalPosition(SlerpVector(tr.localPosition(), Vec3(0), k));
  } else {
    tr.SetLocalPosition(SlerpVector(tr.localPosition(), origPickPos, k));
    // Rotation is eased only on the way back; during inspection Update may be turning the object.
    // The factor is capped at 1 because a fixed step above 0.025 s would overshoot the saved
    // rotation.
    tr.SetLocalRotation(glm::slerp(tr.localRotation(), origPickRot, std::min(k, 1.0f)));
  }
}

// Makes `trans` the focus. It also runs for an object already in focus that is being judged again,
// so the old focus is undone first, along with its timer and any grabbed item.
void Interactions::Recognize(GameObject* trans) {
  if (lastRecognized) Deselect();
  lastRecognized = trans;
  Interactable* interactable = trans->GetComponent<Interactable>();
  // The tagged object may be just a part, with the Interactable on its direct parent; no higher
  // ancestor is tried.
  if (!interactable && trans->parent())
    interactable = trans->parent()->GetComponent<Interactable>();
  if (interactable) {
    // The object stays in lastRecognized, so it is not recognised anew each frame, but lRI_ stays
    // empty: no prompt appears and no timer starts.
    if (interactable->watchable() && VRAutoClick) return;
    Recognition(*interactable);
    return;
  }
  if (!trans->CompareTag("Enemy")) return;
  Hand* hand = Hand_.get();
  // Without a gun in hand the enemy gets the plain reticle, and neither the touch button nor the
  // timer is set up for it.
  if (!hand || !hand->CheckForGun()) {
    ReticlePositive(false);
    return;
  }
  ReticleEnemy(true);
  hand->AimEnemy();
  // The timer ends with Deselect, which empties lastRecognized. If the enemy is still in view, the
  // next Update recognises it again and starts another timer, so steady gaze repeats the action.
  if (VRAutoClick) CRAutoClick = StartRoutine(AutoClick(true, true));
  HoldGazeWalking();
}

// Forbids gaze walking and stops a walk in progress. Deselect lifts the ban but does not resume
// the walk.
void Interactions::HoldGazeWalking() {
  if (GazeWalkRole* walk = myAutoWalk.get()) {
    walk->SetAllowMovement(false);
    if (walk->moveForward()) walk->SetMove(false);
  }
}

// Sets prompt, reticle and permission for one interactable. actionAllowed_ is what Action checks
// later, so a timer started here has no effect on an object that is refused.
void Interactions::Recognition(Interactable& interactable) {
  lRI_ = &interactable;
  interactable.ReticleFocus();
  if (VRMode) {
    if (VRAutoClick) CRAutoClick = StartRoutine(AutoClick(false, false));
    // An object that acts on contact has to be walked into, so gaze walking goes on for it.
    if (!interactable.interactOnCollision) HoldGazeWalking();
  } else if (TouchControlsRole* tc = TouchControls_.get()) {
    tc->SetFire1Icon(interactable.IconNumber_);
  }

  UnderlineRole* underline = myUnderline.get();
  bool allowed = false;
  // Three outcomes: unlocked objects may be acted on unless they work by contact; locked ones open
  // with the named item or, if they need none, when the management's Stage equals their
  // stageNumber; otherwise the object is refused. With stageNumber 3, Stage 2 refuses and so does
  // Stage 4.
  if (!interactable.locked) {
    if (underline) underline->UpdateText(interactable.Name_);
    if (interactable.interactOnCollision) {
      ReticlePositive(false);  // acts only on contact
    } else {
      ReticlePositive(true);
      allowed = true;
    }
  } else if (interactable.dependOnItem
                 ? CheckInvAndHandsForItem(interactable.itemName)
                 : (Management_ && interactable.stageNumber == Management_->Stage)) {
    if (underline) underline->UpdateText(interactable.UnlockText_);
    ReticlePositive(true);
    allowed = true;
  } else {
    if (underline) underline->UpdateText(interactable.Name_);
    ReticleNegative();
  }
  if (underline) underline->ShowText();
  actionAllowed_ = allowed;
}

// More than a test: the item found is also grabbed, and Deselect later releases it through
// ExitGrabItem. The hand is asked first, so the inventory's copy is left alone when both hold one.
bool Interactions::CheckInvAndHandsForItem(const std::string& item) {
  if (Hand* hand = Hand_.get(); hand && hand->CheckForItemName(item)) {
    hand->GrabItem(item);
    return true;
  }
  if (Inventory* inv = Inventory_.get(); inv && inv->CheckForItemName(item)) {
    inv->GrabItem(item);
    return true;
  }
  return false;
}

// Undoes everything Recognize and Recognition set up. Update calls it in every frame without a
// target, so the guard keeps the reticle and touch buttons from being reset each time; only the
// text is hidden unconditionally.
void Interactions::Deselect() {
  // A focused object destroyed meanwhile reads null, but its focus still has to be undone.
  if (lastRecognized || lRI_ || actionAllowed_ || CRAutoClick.running()) {
    if (CRAutoClick.running()) StopRoutine(CRAutoClick);
    if (Interactable* i = lRI_.get()) i->ReticleDeFocus();
    lRI_.Reset();
    actionAllowed_ = false;
    lastRecognized.Reset();
    ReticleIdle();
    if (Inventory* inv = Inventory_.get()) inv->ExitGrabItem();
    if (Hand* hand = Hand_.get()) hand->ExitGrabItem();
    if (GazeWalkRole* walk = myAutoWalk.get()) walk->SetAllowMovement(true);
  }
  if (UnderlineRole* u = myUnderline.get()) u->HideText();
}

void Interactions::Action() {
  // While an object is carried, input can only put it back. It is ignored until Delay has set
  // LookObjDropable_, and again during the return, when Watching_ is already false.
  if (carriedObject) {
    if (LookObjDropable_ && Watching_) DropLookObject();
    return;
  }
  if (GameObject* focus = lastRecognized.get()) {
    Interactable* i = lRI_.get();
    if (i && actionAllowed_ && !i->interactOnCollision) {
      log::Info("Interactions:Action");
      i->Action();
      // Ends the focus so that the next Update recognises the object afresh and reads any lock or
      // text the action has changed.
      Deselect();
    } else if (EnemyRole* enemy = RoleOn<EnemyRole>(focus)) {
      Hand* hand = Hand_.get();
      // With a hand, the hit counts only if Shoot returns true; without one it always counts.
      if (!hand || hand->Shoot(focus, focusDistance_)) enemy->GetHit(1);
    }
    // Any focus ends the call here, even a refused object, so the held item is dropped only when
    // nothing is in focus.
    return;
  }
  log::Info("No Object in focus");
  if (Hand* hand = Hand_.get(); hand && hand->CheckForItem()) {
    hand->DropItem(true);
    ReticleIdle();
  }
}

// With the defaults the wait is 1.3 s, or 1.3 / 3.55 = about 0.37 s in fast mode. `speed` is read
// once, at the start, so a later change leaves a running wait as it is.
Routine Interactions::AutoClick(bool fastMode, bool deselect) {
  co_await Wait(fastMode ? VRAutoclickTime / 3.55f / speed : VRAutoclickTime / speed);
  log::Info("AutoClick!");
  Action();
  if (deselect) Deselect();
  co_await NextFrame();
}

void Interactions::ReticlePositive(bool showHand) {
  if (ReticleSprite* s = ReticleSprite_.get()) s->PositiveReticle();
  if (TouchControlsRole* tc = TouchControls_.get(); tc && showHand) tc->Mode_Interact();
}

void Interactions::ReticleNegative() {
  if (ReticleSprite* s = ReticleSprite_.get()) s->NegativeReticle();
}

// Uses the same reticle as a refusal, but the touch button still goes to its interact mode.
void Interactions::ReticleEnemy(bool showHand) {
  if (ReticleSprite* s = ReticleSprite_.get()) s->NegativeReticle();
  if (TouchControlsRole* tc = TouchControls_.get(); tc && showHand) tc->Mode_Interact();
}

// With an item in hand or an object under inspection, the touch button keeps an icon: the hand's
// own, or number 1 if there is no hand. Otherwise the standard layout returns.
void Interactions::ReticleIdle() {
  if (ReticleSprite* s = ReticleSprite_.get()) s->IdleReticle();
  if (TouchControlsRole* tc = TouchControls_.get()) {
    Hand* hand = Hand_.get();
    if (Watching_ || (hand && hand->CheckForItem())) {
      tc->SetFire1Icon(hand ? hand->GetItemIconNumber() : 1);
    } else {
      tc->Mode_Standard();
    }
  }
}

void Interactions::LookAtObject(GameObject* trans, bool rotate) {
  if (!trans) return;
  rotateOnPickup = rotate;
  if (Player* p = Player_.get()) p->DisableControls(false);
  if (Reticle* r = Reticle_.get()) r->HideReticle();
  carriedObject = trans;
  Watching_ = true;

  Transform& tr = trans->transform();
  // Parent and local pose have to be read before SetParent, since afterwards the local values
  // would refer to the slot and the way back would be lost.
  WatchOriginalParent_ = trans->parent();
  origPickPos = tr.localPosition();
  origPickRot = tr.localRotation();
  if (GameObject* slot = WatchSlot_.get()) trans->SetParent(slot, true);

  if (MeshRenderer* r = FirstRenderer(*trans)) {
    OriginalPickupObjectColor_ = r->material.color;
    r->material.color = Color(240.0f / 255, 240.0f / 255, 240.0f / 255, 1.0f);
  }
  // On the UI layer the inspected object draws over the room and the focus ray passes it.
  trans->SetLayer(kUiLayer);
  // Only direct children are handled. Hints have their renderer switched off instead of changing
  // layer, and DropLookObjectRoutine reverses both cases.
  for (GameObject* child : trans->children()) {
    if (child->CompareTag("InteractionHint")) {
      if (MeshRenderer* r = FirstRenderer(*child)) r->SetEnabled(false);
    } else {
      child->SetLayer(kUiLayer);
    }
  }
  tr.SetLocalRotation(Quat(1, 0, 0, 0));
  if (VignetteRole* pp = PP_.get()) pp->SetVignette(0.3f);
  StartRoutine(Delay());
}

// Holds off the put-back for 0.7 s, so the input that opened the inspection cannot end it at once.
Routine Interactions::Delay() {
  LookObjDropable_ = false;
  co_await Wait(0.7f);
  LookObjDropable_ = true;
  co_await NextFrame();
}

void Interactions::DropLookObject() {
  GameObject* carried = carriedObject.get();
  if (!carried) return;
  rotateOnPickup = false;
  // The old parent has to be back before FixedUpdate eases towards origPickPos and origPickRot,
  // which are local to it.
  carried->SetParent(WatchOriginalParent_.get(), true);
  if (MeshRenderer* r = FirstRenderer(*carried)) r->material.color = OriginalPickupObjectColor_;
  if (Player* p = Player_.get()) p->EnableControls();
  if (TouchControlsRole* tc = TouchControls_.get()) tc->Mode_Standard();
  if (Reticle* r = Reticle_.get()) r->ShowReticle();
  StopRoutine(DropLookObjectRoutine_);
  DropLookObjectRoutine_ = StartRoutine(DropLookObjectRoutine());
  if (VignetteRole* pp = PP_.get()) pp->SetVignette(0.7f);
}

Routine Interactions::DropLookObjectRoutine() {
  // Switches FixedUpdate from the slot to the saved pose. carriedObject stays set during the wait,
  // as FixedUpdate needs it to move the object home.
  Watching_ = false;
  Deselect();
  co_await Wait(0.7f);
  if (GameObject* carried = carriedObject.get()) {
    carried->SetLayer(0);
    for (GameObject* child : carried->children()) {
      if (child->CompareTag("InteractionHint")) {
        if (MeshRenderer* r = FirstRenderer(*child)) r->SetEnabled(true);
      } else {
        child->SetLayer(0);
      }
    }
  }
  // Ends the easing in FixedUpdate and lets Update focus on things again.
  carriedObject.Reset();
  co_await NextFrame();
}

void Interactions::FixedCam(GameObject* next) {
  log::Info("FixedCam");
  DisableMovement();
  if (HandItemRole* item = objItemHands_.get()) item->Hide();
  Camera* c = cam.get();
  GameObject* head = c ? c->gameObject().parent() : nullptr;
  if (!head || !next) return;
  Transform& tr = head->transform();
  // The camera's parent is moved, not the camera. Its local position is saved before the move, and
  // each call overwrites it, so a second call before FixedCamOff would save the fixed place
  // instead.
  HeadPosition_ = tr.localPosition();
  tr.SetPosition(next->transform().position());
  Vec3 e = tr.localEulerAngles();
  // Half a turn about the vertical: a yaw of 30 degrees becomes 210.
  e.y += 180.0f;
  tr.SetLocalEulerAngles(e);
  fixedCam = true;
}

void Interactions::FixedCamOff() {
  log::Info("ExitFixedCam");
  Camera* c = cam.get();
  if (GameObject* head = c ? c->gameObject().parent() : nullptr)
    head->transform().SetLocalPosition(HeadPosition_);
  if (HandItemRole* item = objItemHands_.get()) item->Show();
  if (Player* p = Player_.get()) p->EnableControls();
  fixedCam = false;
}

// At a time scale of 1e-6, a wait of 1.3e-6 s of game time lasts 1.3 s of real time, so the gaze
// timer feels unchanged. The factor accumulates: two calls without ModForPauseExit would give
// 1e12.
void Interactions::ModForPauseEnter() {
  speed *= 1000000.0f;
  if (ReticleSprite* s = ReticleSprite_.get()) s->ModReticleVRPause();
  // Narrows the focus ray to these two layers, so objects on the other normal layers cannot come
  // into focus during the pause.
  UseLM = static_cast<int>(physics_->LayerMask({"Tool", "Ignore Player"}));
}

void Interactions::ModForPauseExit() {
  speed /= 1000000.0f;
  if (ReticleSprite* s = ReticleSprite_.get()) s->ModReticleVRNormal();
  UseLM = FullLM_;
}

void Interactions::DisableMovement() {
  if (Player* p = Player_.get()) p->DisableControls(false);
}

void Interactions::EnableMovement() {
  if (Player* p = Player_.get()) p->EnableControls();
}

void Interactions::ResetWatchSlotPosition() {
  GameObject* slot = WatchSlot_.get();
  Camera* c = cam.get();
  if (!slot || !c) return;
  slot->SetParent(&c->gameObject(), true);
  // In the camera's space, 0.1 down and 0.9 along z. The rotation below is set in world space, so
  // the slot does not take on the camera's tilt.
  slot->transform().SetLocalPosition(Vec3(0, -0.1f, 0.9f));
  slot->transform().SetRotation(Quat(1, 0, 0, 0));
}

}  // namespace hush
