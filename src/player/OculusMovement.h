#pragma once
// Movement of the VR headset (control mode 5): holding the controller's touchpad moves and
// strafes; clicking its left or right edge turns the view 45 degrees behind a short blink;
// clicking its middle toggles running.

#include "platform/reflect/TypeOf.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "roles/MovementRole.h"

namespace hush {

class Player;
class RBCharacterController;

class OculusMovement : public Behaviour, public MovementRole {
  HUSH_COMPONENT(OculusMovement, Behaviour)
 public:
  static void Reflect(TypeBuilder<OculusMovement>& t);

  /// Follow the touchpad.
  bool active = true;
  /// The run toggle.
  bool isRunning_ = false;
  /// A turn is in progress; input is ignored.
  bool wait = false;
  /// The input handed to the motor (x sideways, y forward).
  Vec3 moveDirection{0, 0, 0};

  /// Start a 45-degree turn to the left or right.
  void TurnLeft();
  void TurnRight();

  MovementKind movementKind() const override { return MovementKind::Oculus; }
  void Start() override;
  void Update() override;

 private:
  Routine Turn(float degrees);

  Ref<RBCharacterController> motor_;
  Ref<Player> player_;
  Ref<GameObject> camera_;
  bool wasPressed_ = false;
};

}  // namespace hush
