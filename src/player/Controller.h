#pragma once
// A free-roaming first-person controller for a capsule character controller on its own
// object, independent of the rest of the game: "Horizontal"/"Vertical" walk, "Jump" jumps,
// the mouse turns the object and pitches the scene object "Cam", the wheel zooms the main
// camera, a left click locks the cursor.

#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"

namespace hush {

class CharacterController;

class Controller : public Behaviour {
  HUSH_COMPONENT(Controller, Behaviour)
 public:
  static void Reflect(TypeBuilder<Controller>& t);

  /// Input is followed.
  bool controllable = true;
  /// Units per second walking, and the upward speed of a jump.
  float speed = 7.0f, jumpSpeed = 6.0f;
  /// Units per second squared pulling down.
  float gravity = 20.0f;
  /// Pitch limits, degrees.
  float minAngle = -90.0f, maxAngle = 90.0f;
  /// Field of view limits, degrees, and degrees per unit of "Mouse ScrollWheel".
  float minFov = 15.0f, maxFov = 90.0f, zoom_speed = 20.0f;
  /// Degrees per unit of "Mouse X" / "Mouse Y".
  float mouse_speed = 2.0f;
  /// Carried, not used.
  float smooth = 2.0f, tiltAngle = 30.0f;

  void Start() override;
  void Update() override;

 private:
  Ref<CharacterController> cc_;
  Ref<GameObject> cam_;
  Vec3 moveDirection_{0, 0, 0};
  float yaw_ = 0, pitch_ = 0, fov_ = 60.0f;
};

}  // namespace hush
