#pragma once
// A weapon lying in the level: used, it flies into the empty item tray in the player's view
// and rests there at flytoPos, turned to pickupRotation.

#include "platform/base/Math.h"
#include "platform/reflect/TypeOf.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "roles/InteractableActionRole.h"

namespace hush {

class Collider;
class MeshRenderer;

class objWeapon : public Behaviour, public InteractableActionRole {
  HUSH_COMPONENT(objWeapon, Behaviour)
 public:
  static void Reflect(TypeBuilder<objWeapon>& t);

  /// Resting place in the tray (local) and its Euler angles, degrees.
  Vec3 flytoPos{0};
  Vec3 pickupRotation{0};
  /// Speed of the flight, units per second.
  float lerpSpeed = 1.7f;
  bool isLerping_ = false;
  double timeStartedLerping_ = 0;
  /// Length of the flight, seconds.
  float timeTakenDuringLerp = 1.0f;
  Vec3 startPosition_{0}, endPosition_{0}, startRotation_{0}, endRotation_{0};

  void Action() override;
  /// The item tray already holds something else: this weapon is refused.
  bool TrayHoldsAnother() const;
  /// Takes it out of the tray and destroys it half a second later.
  void DestroyThisItem();

  void Awake() override;
  void FixedUpdate() override;

 private:
  Routine DestroyLater();

  Ref<MeshRenderer> renderer_;
  Ref<Collider> collider_;
};

}  // namespace hush
