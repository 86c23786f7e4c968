#pragma once
// Gaze walking of phone VR (control modes 2 and 3): looking down between 15 and 70 degrees
// walks along the view, looking down past 35 degrees runs. The interaction controller stops
// the walk while an object is in focus.
//
// The motor's speed cap is 0 after start and after every stop; only a walk/run transition
// (fading the cap over 0.8 s) opens it, so after a stop the player looks down past 35 degrees
// before moving again.

#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"
#include "roles/GazeWalkRole.h"
#include "roles/MovementRole.h"

namespace hush {

class RBCharacterController;

class VRMovement : public Behaviour, public MovementRole, public GazeWalkRole {
  HUSH_COMPONENT(VRMovement, Behaviour)
 public:
  static void Reflect(TypeBuilder<VRMovement>& t);

  /// Gaze walking is allowed (off while an object is in focus).
  bool allowMovement = true;
  /// Walking forward (reflected as "moveForward"; the role reads it through moveForward()).
  bool moveForward_ = false;
  /// Gaze does not start or stop the walk; only Action() does.
  bool UseTouchButton = false;
  /// Walking (on) or running (off); on after start.
  bool Walkmode_ = true;

  /// Toggles the walk (a button); starting leaves the speed cap alone.
  void Action();

  void AllowMovement(bool status) { allowMovement = status; }

  // GazeWalkRole.
  void SetAllowMovement(bool allow) override { allowMovement = allow; }
  bool moveForward() const override { return moveForward_; }
  void SetMove(bool newState) override;

  // MovementRole.
  MovementKind movementKind() const override { return MovementKind::VR; }
  void SetUseTouchButton(bool on) override { UseTouchButton = on; }

  void Start() override;
  void Update() override;

 private:
  Ref<RBCharacterController> motor_;
  Ref<GameObject> camera_;
};

}  // namespace hush
