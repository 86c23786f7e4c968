#pragma once
// Pushes loose physics objects the player's capsule runs into, makes them sound, and tells
// the ghost where the noise was (at most once every 2 seconds).

#include "platform/reflect/TypeOf.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "roles/GhostHearingRole.h"

namespace hush {

class RBCharacterController;

class PushRigidbodys : public Behaviour {
  HUSH_COMPONENT(PushRigidbodys, Behaviour)
 public:
  static void Reflect(TypeBuilder<PushRigidbodys>& t);

  /// Factor from the velocity the motor asks for to the push force.
  float pushPower = 2.0f;
  /// The player's weight for pushes from above (no force results).
  float weight = 6.0f;
  /// The object tagged "Ghost" (its hearing), or null.
  Ref<GameObject> _ghost;
  /// The object last pushed with a notification.
  Ref<GameObject> _lastHitObject;
  /// The 2-second notification pause is running.
  bool _wait = false;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnControllerColliderHit(const ControllerColliderHit& hit) override;

 private:
  void FindGhost();
  Routine EndWait(float seconds);

  RoleRef<GhostHearingRole> hearing_;
  Ref<RBCharacterController> motor_;
  double waitEnds_ = 0;  // game time at which the notification pause ends
};

}  // namespace hush
