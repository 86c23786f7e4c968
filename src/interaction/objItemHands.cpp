/*
 * Takes an item through being held, presented, dropped and used up, switching its body, colliders,
 * parent and coroutines together at each stage. Action passes it to the Hand found in Awake;
 * Pickup makes it kinematic and starts the move to the hand pose, while Drop makes it dynamic,
 * throws it and starts the landing watch. Moves share MoveRoutine_ and _isLerping, so a new one
 * first stops the old. Trigger callbacks keep the overlap count, and collision callbacks detect
 * the landing and attach the item to a drawer. Using it up ends in a fade and destruction.
 */
#include "interaction/objItemHands.h"

#include "interaction/Hand.h"
#include "interaction/Interactable.h"
#include "interaction/Interactable_Audio.h"
#include "interaction/ItemMotion.h"
#include "interaction/objDrawer.h"
#include "platform/anim/Animator.h"
#include "platform/base/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Engine.h"

namespace hush {

namespace {
constexpr float kHandGrabForward = 0.1f;   // the presentation pose sits this much further out
constexpr float kHandExitGrabWait = 0.9f;  // seconds before a presented item returns
constexpr float kLandingWait = 3.0f;       // a drop that touches nothing calls the ghost after this
// The throw's torque is sized for bodies whose spin the physics caps at 7 rad/s; a light item
// left uncapped would spin hundreds of turns a second and bounce off the floor.
constexpr float kMaxSpin = 7.0f;
}  // namespace

void objItemHands::Reflect(TypeBuilder<objItemHands>& t) {
  t.Field("_HandPosition", &objItemHands::HandPosition_)
      .Field("_HandRotation", &objItemHands::HandRotation_)
      .Field("_GrabPosition", &objItemHands::GrabPosition_)
      .Field("_GrabRotation", &objItemHands::GrabRotation_)
      .Field("_lerpTime", &objItemHands::lerpTime_)
      .Field("_useableCounter", &objItemHands::useableCounter_)
      .Field("_CollisionCount", &objItemHands::CollisionCount_)
      .Field("OnPlatform", &objItemHands::OnPlatform)
      .Field("_CheckPlatform", &objItemHands::CheckPlatform_)
      .Field("_isLerping", &objItemHands::_isLerping)
      .Field("_isFading", &objItemHands::_isFading)
      .Field("_awaitingLanding", &objItemHands::awaitingLanding_)
      .Field("_originalParent", &objItemHands::originalParent_)
      .Field("_Rigidbody", &objItemHands::Rigidbody_)
      .Field("_Renderer", &objItemHands::Renderer_)
      .Field("_Animator", &objItemHands::Animator_)
      .Field("_Interactable", &objItemHands::Interactable_)
      .Field("_IntAudio", &objItemHands::IntAudio_)
      .Field("_hand", &objItemHands::hand_)
      .Plays<InteractableActionRole>()
      .Plays<HandItemRole>();
  t.Method("Action", &objItemHands::Action)
      .Method("Grab", &objItemHands::Grab)
      .Method("ExitGrab", &objItemHands::ExitGrab)
      .Method("Hide", &objItemHands::Hide)
      .Method("Show", &objItemHands::Show)
      .Method("FadeIn", &objItemHands::FadeIn)
      .Method("FadeOut", &objItemHands::FadeOut)
      .Method("SetAlpha", &objItemHands::SetAlpha);
}

void objItemHands::Awake() {
  GameObject& self = gameObject();
  for (Collider* c : GetComponentsInChildren<Collider>(true)) Colliders_.emplace_back(c);
  Rigidbody* rb = GetComponent<Rigidbody>();
  // A body is added when the item has none, so Pickup and Drop have one to switch.
  if (!rb) rb = self.AddComponent<Rigidbody>();
  Rigidbody_ = rb;
  MeshRenderer* own = GetComponent<MeshRenderer>();
  // The item's own renderer is preferred over one in a child. Fades write to this one alone, while
  // Hide and Show switch the full list.
  Renderer_ = own ? own : GetComponentInChildren<MeshRenderer>(true);
  for (MeshRenderer* r : GetComponentsInChildren<MeshRenderer>(true)) Renderers_.emplace_back(r);
  if (Renderer_) fadeRenderers_.push_back(Renderer_);
  Animator_ = GetComponentInChildren<Animator>(true);
  Interactable* interactable = GetComponent<Interactable>();
  Interactable_ = interactable ? interactable : GetComponentInChildren<Interactable>(true);
  IntAudio_ = GetComponent<Interactable_Audio>();
  originalParent_ = self.parent();
  if (GameObject* player = engine().FindWithTag("Playr"))
    hand_ = player->GetComponentInChildren<Hand>(true);
}

void objItemHands::Action() {
  if (Hand* h = hand_.get()) h->NewItem(this);
}

void objItemHands::Pickup() {
  // With the riding state cleared, a late OnCollisionExit from the drawer returns early and cannot
  // pull the item out of the hand.
  OnPlatform = false;
  CheckPlatform_ = false;
  platform_.Reset();
  awaitingLanding_ = false;
  // Clearing awaitingLanding_ alone would merely end the wait in LandingRoutine and call the
  // ghost, so the routine itself has to be stopped.
  StopRoutine(landing_);
  // Overlaps counted while it lay in the world say nothing about the hand's surroundings.
  CollisionCount_ = 0;
  if (Rigidbody* rb = Rigidbody_.get()) {
    rb->SetIsKinematic(true);
    rb->SetVelocity(Vec3(0));
    rb->SetAngularVelocity(Vec3(0));
  }
  if (Interactable* i = Interactable_.get()) i->DestroyIcon();
  if (Animator* a = Animator_.get()) a->CrossFadeInFixedTime("GrabIdle", 0.3f);
  for (const Ref<Collider>& c : Colliders_)
    if (Collider* col = c.get()) col->SetIsTrigger(true);
  LerpToPosition(HandPosition_, HandRotation_, lerpTime_);
}

void objItemHands::LerpToPosition(const Vec3& position, const Vec3& euler, float seconds) {
  // Cancels a return still pending from ExitGrab, which would otherwise pull the item out of the
  // pose requested here.
  StopRoutine(LerpLatencyRoutine_);
  StartMove(position, euler, seconds);
}

void objItemHands::StartMove(const Vec3& position, const Vec3& euler, float seconds) {
  StopRoutine(MoveRoutine_);
  _isLerping = true;
  MoveRoutine_ = StartRoutine(MoveItemLocal(transform(), position, euler, transform().localScale(),
                                            seconds, engine().clock(), _isLerping));
}

void objItemHands::Grab() {
  // With a hand position of (0.2, -0.1, 0.5) and a grab offset of (0, 0.05, 0) the target is (0.2,
  // -0.05, 0.6). The grab rotation replaces the hand rotation and is not added to it.
  LerpToPosition(HandPosition_ + Vec3(0, 0, kHandGrabForward) + GrabPosition_, GrabRotation_,
                 lerpTime_);
}

void objItemHands::ExitGrab() {
  // Calling this again restarts the wait, so at most one return is pending.
  StopRoutine(LerpLatencyRoutine_);
  LerpLatencyRoutine_ = StartRoutine(DelayedMove(kHandExitGrabWait));
}

Routine objItemHands::DelayedMove(float wait) {
  co_await Wait(wait);
  // StartMove is called directly because LerpToPosition would stop the very routine this line runs
  // in.
  StartMove(HandPosition_, HandRotation_, lerpTime_);
}

void objItemHands::Drop(bool sfx) {
  StopRoutine(LerpLatencyRoutine_);
  gameObject().SetParent(originalParent_.get(), true);
  StopRoutine(MoveRoutine_);
  // The move was cut off before its end, so the flag is cleared here and IsBusy turns false at
  // once.
  _isLerping = false;
  if (Rigidbody* rb = Rigidbody_.get()) {
    // Must come before the force and torque below, since a kinematic body does not respond to
    // them.
    rb->SetIsKinematic(false);
    rb->SetVelocity(Vec3(0));
    Random& random = engine().random();
    Vec3 forward = transform().forward();
    if (Camera* cam = Camera::main(engine())) forward = cam->transform().forward();
    // A force of this mode acts over one physics step and is divided by the mass: 25 on a mass of
    // 1 with a 0.02 s step adds 0.5 units per second. The item's own forward serves when there is
    // no main camera.
    rb->AddForce(forward * static_cast<float>(random.Range(20, 30)), ForceMode::Force);
    rb->AddRelativeTorque(Vec3(random.Range(-50, 50), random.Range(-20, 20), random.Range(30, 80)),
                          ForceMode::Force);
  }
  if (Interactable* i = Interactable_.get()) i->GenerateIcon(false);
  if (Animator* a = Animator_.get()) a->CrossFadeInFixedTime("Idle", 0.3f);
  for (const Ref<Collider>& c : Colliders_)
    if (Collider* col = c.get()) col->SetIsTrigger(false);
  CheckPlatform_ = true;
  awaitingLanding_ = true;
  StopRoutine(landing_);
  landing_ = StartRoutine(LandingRoutine());
  if (sfx) {
    if (Interactable_Audio* a = IntAudio_.get()) a->Action();
  }
}

// The noise is made where the item comes down, not where it left the hand.
Routine objItemHands::LandingRoutine() {
  // The torque acts in the first step after the drop; its spin is capped before the second.
  co_await NextFixedStep();
  co_await NextFixedStep();
  if (Rigidbody* rb = Rigidbody_.get()) {
    const Vec3 w = rb->angularVelocity();
    const float spin = glm::length(w);
    // Scaling the whole vector keeps the spin axis: a spin of 14 is multiplied by 0.5 and becomes
    // 7. The comparison also rules out a division by zero.
    if (spin > kMaxSpin) rb->SetAngularVelocity(w * (kMaxSpin / spin));
  }
  // The two steps already waited count towards the limit, 0.04 s at a 0.02 s step. If the item
  // landed during them, the flag is already false and the loop is skipped.
  float waited = 2 * engine().clock().fixedDeltaTime();
  while (awaitingLanding_ && waited < kLandingWait) {
    co_await NextFrame();
    waited += engine().clock().deltaTime();
  }
  awaitingLanding_ = false;
  CallGhost();
}

void objItemHands::CallGhost() {
  // Looked up on first need and kept. When none was found, the next landing searches again.
  if (!ghost_) ghost_ = FindRole<GhostHearingRole>(engine().FindWithTag("Ghost"));
  GhostHearingRole* ghost = ghost_.get();
  if (!ghost) return;
  const Vec3 at = transform().position();
  log::Info("{} landed at ({:.2f}, {:.2f}, {:.2f}): the ghost is called to it", gameObject().name(),
            at.x, at.y, at.z);
  ghost->SetFollowPosition(at);
}

void objItemHands::PlayUse() {
  if (Animator* a = Animator_.get()) a->CrossFadeInFixedTime("Use", 0.01f);
}

void objItemHands::DestroyUsed() {
  StopRoutine(LerpLatencyRoutine_);
  StopRoutine(MoveRoutine_);
  _isLerping = false;
  // The item leaves the hand at once, although the object lives on until its animation and fade
  // are over.
  gameObject().SetParent(originalParent_.get(), true);
  for (const Ref<Collider>& c : Colliders_)
    if (Collider* col = c.get()) col->SetEnabled(false);
  StartRoutine(DestroyRoutine());
}

Routine objItemHands::DestroyRoutine() {
  // The pause comes before the state check because an animator still blending into Use can report
  // its previous state, which would end the loop below too early.
  co_await Wait(1.0f);
  while (Animator_ && Animator_->GetCurrentAnimatorStateInfo(0).IsName("Use")) co_await NextFrame();
  if (Renderer_) {
    FadeOut();
  } else {
    // Hide starts no fade, so without a renderer there is normally nothing for the next loop to
    // wait for.
    Hide();
  }
  while (_isFading) co_await NextFrame();
  engine().Destroy(&gameObject());
}

void objItemHands::SetAlpha(float aValue) {
  SetItemAlpha(fadeRenderers_, {}, aValue);
}

void objItemHands::FadeTo(float alpha) {
  StopRoutine(FadeRoutine_);
  // Raised before the routine starts, so DestroyRoutine sees a fade in progress right after
  // calling FadeOut.
  _isFading = true;
  FadeRoutine_ = StartRoutine(
      FadeItemAlpha(fadeRenderers_, {}, alpha, kItemFadeTime, engine().clock(), _isFading));
}

void objItemHands::FadeIn() {
  FadeTo(1.0f);
}

void objItemHands::FadeOut() {
  FadeTo(0.0f);
}

void objItemHands::Hide() {
  for (const Ref<MeshRenderer>& r : Renderers_)
    if (MeshRenderer* m = r.get()) m->SetEnabled(false);
}

void objItemHands::Show() {
  for (const Ref<MeshRenderer>& r : Renderers_)
    if (MeshRenderer* m = r.get()) m->SetEnabled(true);
}

bool objItemHands::CountsAsSolid(const Collider& other) {
  const GameObject& o = other.gameObject();
  // Both trigger callbacks use this same test, so an overlap is counted out by the rule that
  // counted it in, as long as tags and trigger settings stay unchanged.
  return !other.isTrigger() && !o.CompareTag("AvCollider") && !o.CompareTag("Playr") &&
         !o.CompareTag("InteractionHint");
}

void objItemHands::OnTriggerEnter(Collider& other) {
  if (CountsAsSolid(other)) ++CollisionCount_;
}

void objItemHands::OnTriggerExit(Collider& other) {
  // Pickup zeroes the count while overlaps may still be open. Their later exits would take it to
  // -1 without this guard, and the next real overlap would then go unnoticed.
  if (CountsAsSolid(other) && CollisionCount_ > 0) --CollisionCount_;
}

void objItemHands::OnCollisionEnter(const Collision& c) {
  GameObject* other = c.gameObject;
  if (!other) return;
  // The landing is decided before the drawer checks, so any solid surface ends the wait, drawer or
  // not.
  if (awaitingLanding_ && c.collider && CountsAsSolid(*c.collider)) awaitingLanding_ = false;
  if (!CheckPlatform_ || OnPlatform || !other->CompareTag("Interactable")) return;
  GameObject* parent = other->parent();
  // objDrawer sits on the parent of the part that slides. The item is attached to the touched
  // part, so it moves along with it.
  if (!parent || !parent->GetComponent<objDrawer>()) return;
  // Recorded before the reparenting, so that leaving the drawer or being dropped later brings the
  // item back to its parent from before the ride.
  originalParent_ = gameObject().parent();
  gameObject().SetParent(other, true);
  platform_ = other;
  OnPlatform = true;
}

void objItemHands::OnCollisionExit(const Collision& c) {
  // Losing contact with anything other than the current drawer part does not end the ride.
  if (!OnPlatform || c.gameObject != platform_.get()) return;
  gameObject().SetParent(originalParent_.get(), true);
  platform_.Reset();
  OnPlatform = false;
}

}  // namespace hush
