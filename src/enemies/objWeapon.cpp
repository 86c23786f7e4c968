/*
 * Moves a used weapon from the level into the item tray and later removes it again. Action checks
 * that the tray is empty, reparents the object and records the flight's start, end and duration;
 * FixedUpdate then plays that flight until isLerping_ drops. DestroyThisItem ends the flight
 * before detaching the weapon, because the recorded positions are local to the tray.
 */
#include "enemies/objWeapon.h"

#include "platform/base/Log.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"

namespace hush {

namespace {
/// Layer the view's item tray is drawn on.
constexpr int kTrayLayer = 5;
}  // namespace

void objWeapon::Reflect(TypeBuilder<objWeapon>& t) {
  t.Field("flytoPos", &objWeapon::flytoPos)
      .Field("pickupRotation", &objWeapon::pickupRotation)
      .Field("lerpSpeed", &objWeapon::lerpSpeed)
      .Field("_isLerping", &objWeapon::isLerping_)
      .Field("timeTakenDuringLerp", &objWeapon::timeTakenDuringLerp)
      .Field("_startPosition", &objWeapon::startPosition_)
      .Field("_endPosition", &objWeapon::endPosition_)
      .Field("_startRotation", &objWeapon::startRotation_)
      .Field("_endRotation", &objWeapon::endRotation_)
      .Plays<InteractableActionRole>();
  t.Method("DestroyThisItem", &objWeapon::DestroyThisItem);
}

void objWeapon::Awake() {
  renderer_ = GetComponentInChildren<MeshRenderer>(true);
  collider_ = GetComponent<Collider>();
  if (!renderer_ || !collider_) {
    log::Error("Renderer or Collider is missing on Item!");
    Destroy(this);
  }
}

void objWeapon::Action() {
  GameObject* tray = engine().FindWithTag("ItemTray");
  if (!tray || !tray->children().empty()) return;
  if (Collider* c = collider_.get()) c->SetEnabled(false);
  gameObject().SetParent(tray, true);
  gameObject().SetLayer(kTrayLayer);
  for (MeshRenderer* r : GetComponentsInChildren<MeshRenderer>(true))
    r->gameObject().SetLayer(kTrayLayer);
  Transform& tr = transform();
  timeStartedLerping_ = engine().clock().time();
  // Read after the reparenting: flytoPos and pickupRotation are in the tray's space, so the start
  // pose must be too.
  startPosition_ = tr.localPosition();
  endPosition_ = flytoPos;
  // A weapon placed at its resting spot already arrives at once.
  timeTakenDuringLerp = lerpSpeed > 0 ? glm::distance(startPosition_, endPosition_) / lerpSpeed : 0;
  startRotation_ = tr.localEulerAngles();
  endRotation_ = pickupRotation;
  isLerping_ = true;
}

bool objWeapon::TrayHoldsAnother() const {
  const GameObject* tray = engine().FindWithTag("ItemTray");
  // This weapon lying in the tray does not count as another; without a tray the answer is false.
  return tray && !tray->children().empty() && gameObject().parent() != tray;
}

void objWeapon::FixedUpdate() {
  if (!isLerping_) return;
  const double since = engine().clock().fixedTime() - timeStartedLerping_;
  // At lerpSpeed 1.7 a distance of 3.4 takes 2 s, so 1 s after the pickup t is 0.5. The clamp
  // holds the start pose should the fixed clock still be behind the start time.
  const float t = timeTakenDuringLerp > 0
                      ? std::clamp(static_cast<float>(since) / timeTakenDuringLerp, 0.0f, 1.0f)
                      : 1.0f;
  Transform& tr = transform();
  tr.SetLocalPosition(glm::mix(startPosition_, endPosition_, t));
  tr.SetLocalEulerAngles(glm::mix(startRotation_, endRotation_, t));
  if (t >= 1.0f) isLerping_ = false;
}

void objWeapon::DestroyThisItem() {
  isLerping_ = false;
  GameObject* top = &gameObject();
  while (top->parent()) top = top->parent();
  if (top != &gameObject()) gameObject().SetParent(top, true);
  // Asked after the move to the root, since the new parent affects the answer; an inactive object
  // is destroyed without the wait.
  if (gameObject().activeInHierarchy()) {
    StartRoutine(DestroyLater());
  } else {
    Destroy(&gameObject());
  }
}

Routine objWeapon::DestroyLater() {
  co_await Wait(0.5f);
  Destroy(&gameObject());
}

}  // namespace hush
