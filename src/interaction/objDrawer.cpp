/*
 * Slides the first child of a drawer between a closed and an open local position. Action flips the
 * state and starts MoveDrawer, which eases the child along and, before each step, asks
 * WouldMeetPlayer whether the step would push into the player. Moving_ is the shared guard: while
 * it is set, further actions are ignored, so each way a slide can end has to clear it.
 */
#include "interaction/objDrawer.h"

#include <algorithm>

#include "interaction/Interactable.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"

namespace hush {

void objDrawer::Reflect(TypeBuilder<objDrawer>& t) {
  t.Field("_State", &objDrawer::State_)
      .Field("_OpenDistance", &objDrawer::OpenDistance_)
      .Field("speed", &objDrawer::speed)
      .Field("doorOpenSound", &objDrawer::doorOpenSound)
      .Field("doorOpenSound2", &objDrawer::doorOpenSound2)
      .Field("doorCloseSound", &objDrawer::doorCloseSound)
      .Field("doorCloseSound2", &objDrawer::doorCloseSound2)
      .Field("audSource", &objDrawer::audSource)
      .Field("_Moving", &objDrawer::Moving_)
      .Field("_DrawerModel", &objDrawer::DrawerModel_)
      .Field("_OpenPosition", &objDrawer::OpenPosition_)
      .Field("_ClosedPosition", &objDrawer::ClosedPosition_)
      .Plays<InteractableActionRole>();
  t.Method("Action", &objDrawer::Action)
      .Method("LockDrawer", &objDrawer::LockDrawer)
      .Method("UnlockDrawer", &objDrawer::UnlockDrawer);
}

void objDrawer::Awake() {
  audSource = GetComponent<AudioSource>();
  interactable_ = GetComponent<Interactable>();
  // With no child, DrawerModel_ stays empty, and Action returns early on that.
  if (gameObject().childCount() == 0) {
    log::Warning("{}: objDrawer has no child to slide; the drawer does nothing",
                 gameObject().path());
    return;
  }
  GameObject* model = gameObject().child(0);
  DrawerModel_ = model;
  const Transform& m = model->transform();
  const Vec3 f = m.forward();
  // The sign offsets the model's own facing: forwards of (0, 0, 1) and (0, 0, -1) both give an
  // open position of (0, 0, -OpenDistance_).
  if (std::abs(f.x) > std::abs(f.z)) {
    OpenPosition_ = m.right() * OpenDistance_ * (f.x < 0 ? -1.0f : 1.0f);
  } else {
    OpenPosition_ = m.forward() * OpenDistance_ * (f.z > 0 ? -1.0f : 1.0f);
  }
  ClosedPosition_ = Vec3(0);
  model->transform().SetLocalPosition(State_ ? OpenPosition_ : ClosedPosition_);
}

void objDrawer::PlaySound(bool open) {
  const ClipRef& clip = engine().random().Range(0, 2) == 0
                            ? (open ? doorOpenSound : doorCloseSound)
                            : (open ? doorOpenSound2 : doorCloseSound2);
  if (AudioSource* a = audSource.get(); a && clip) a->PlayOneShot(clip);
}

void objDrawer::Action() {
  if (Moving_ || !DrawerModel_) return;
  StopRoutine(MoveRoutine_);
  // Looked up here: the player may be created after the drawer.
  if (!player_) player_ = engine().FindWithTag("Playr");
  const bool open = !State_;
  if (gameObject().activeInHierarchy())
    MoveRoutine_ = StartRoutine(MoveDrawer(open ? OpenPosition_ : ClosedPosition_));
  // The state changes at once, not on arrival. A drawer stopped halfway by the player still counts
  // as open, and the next Action slides it shut.
  State_ = open;
  PlaySound(open);
}

Routine objDrawer::MoveDrawer(Vec3 next) {
  Moving_ = true;
  while (GameObject* model = DrawerModel_.get()) {
    Transform& tr = model->transform();
    const Vec3 p = tr.localPosition();
    // Each step covers a fraction of what is left, so the slide ends at a tolerance; the model
    // rests up to 0.01 short of the target.
    if (glm::length(p - next) <= 0.01f) break;
    // With a factor of 0.1 and 0.4 left to go, this step moves 0.04. The clamp keeps a long frame
    // from passing the target.
    const float k = std::clamp(engine().clock().deltaTime() * speed, 0.0f, 1.0f);
    const Vec3 step = p + (next - p) * k;
    // The drawer's colliders sit on a child without a body, so no collision reaches this
    // component: look ahead instead, and stop rather than shove the player.
    const Transform* parent = model->parent() ? &model->parent()->transform() : nullptr;
    // Collider bounds are in world space, while the step is in the parent's space and must be
    // converted before they are compared.
    const Vec3 worldStep = parent ? parent->TransformVector(step - p) : step - p;
    if (WouldMeetPlayer(worldStep)) break;
    tr.SetLocalPosition(step);
    co_await NextFrame();
  }
  Moving_ = false;
}

bool objDrawer::WouldMeetPlayer(const Vec3& worldStep) const {
  const GameObject* player = player_.get();
  const GameObject* model = DrawerModel_.get();
  // With no player or no enabled collider on it, nothing can be met and the drawer slides freely.
  if (!player || !model) return false;
  const Collider* body = player->GetComponent<Collider>();
  if (!body || !body->isActiveAndEnabled()) return false;
  Bounds them = body->bounds();
  // A character keeps its skin's width from what it touches: it would be pushed that early.
  const auto* character = dynamic_cast<const CharacterController*>(body);
  // Extents are half sizes, so the margin applies on every side: a skin of 0.08 widens the box by
  // 0.09 each way.
  them.extents += Vec3((character ? character->skinWidth() : 0.0f) + 0.01f);
  for (const Collider* c : model->GetComponentsInChildren<Collider>()) {
    if (c->isTrigger() || !c->isActiveAndEnabled()) continue;
    const Bounds now = c->bounds();
    // Shifting the present box is enough because the slide only translates the model. For a step
    // of (0, 0, -0.04), a player centred 0.5 further along -z gives a dot product of 0.02 and
    // blocks it; one behind gives a negative value and does not.
    Bounds moved = now;
    moved.center += worldStep;
    // Sliding away from a player it already touches is fine.
    if (moved.Intersects(them) && glm::dot(worldStep, them.center - now.center) > 0) return true;
  }
  return false;
}

void objDrawer::OnCollisionEnter(const Collision& c) {
  log::Info("Collision");
  if (!c.gameObject || !c.gameObject->CompareTag("Playr") || !Moving_) return;
  // A stopped routine never reaches its own last line, so Moving_ is cleared here; otherwise
  // Action would ignore the drawer from then on.
  StopRoutine(MoveRoutine_);
  Moving_ = false;
}

// Sets the flag on the sibling Interactable, if there is one; neither Action nor a running slide
// reads it.
void objDrawer::LockDrawer() {
  if (Interactable* i = interactable_.get()) i->locked = true;
}

void objDrawer::UnlockDrawer() {
  if (Interactable* i = interactable_.get()) i->locked = false;
}

}  // namespace hush
