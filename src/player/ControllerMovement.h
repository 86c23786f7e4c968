#pragma once
// Movement from two input axes or four buttons plus a run button, handed to the motor every
// frame. On in phone VR with a gamepad (bindings from the settings object) and in the
// developer mode (bindings authored here: the template binds "Horizontal"/"Vertical", which
// are W/A/S/D, the arrows and the left stick, and LeftShift to run).

#include <string>

#include "platform/input/KeyCode.h"
#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"
#include "roles/MovementRole.h"

namespace hush {

class RBCharacterController;

class ControllerMovement : public Behaviour, public MovementRole {
  HUSH_COMPONENT(ControllerMovement, Behaviour)
 public:
  static void Reflect(TypeBuilder<ControllerMovement>& t);

  /// Follow the input.
  bool active = true;
  /// Read two axes (on) or four buttons (off).
  bool useAxis = true;
  /// Names of the sideways and forward axes.
  std::string xAxis = "Horizontal", yAxis = "Vertical";
  /// Negate the axis.
  bool xAxisInv = false, yAxisInv = false;
  /// Movement buttons.
  KeyCode btnUp = KeyCode::None, btnDown = KeyCode::None, btnLeft = KeyCode::None,
          btnRight = KeyCode::None;
  /// The action button (read by the interaction controller) and the run button.
  KeyCode btnFire1 = KeyCode::None, btnFire2 = KeyCode::None;

  MovementKind movementKind() const override { return MovementKind::Controller; }
  void SetBindings(const ControllerBindings& b) override;

  void Awake() override;
  void Update() override;

 private:
  Ref<RBCharacterController> motor_;
};

}  // namespace hush
