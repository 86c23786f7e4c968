#pragma once
// Mouse looking of the developer mode (keyboard and mouse), added to the camera by the
// player's developer set-up: "Mouse X" turns the body ("Body", the camera's grandparent's
// parent) about the vertical axis, "Mouse Y" pitches the camera, clamped. The "Controls"
// record's mouse sensitivity and invert-Y apply. A left click captures the cursor.

#include "platform/reflect/TypeOf.h"
#include "platform/scene/Component.h"

namespace hush {

class GameObject;

class EditorMouseLook : public Behaviour {
  HUSH_COMPONENT(EditorMouseLook, Behaviour)
 public:
  static void Reflect(TypeBuilder<EditorMouseLook>& t);

  /// Degrees turned per unit of "Mouse X" / "Mouse Y" (before the sensitivity factor).
  float degreesPerUnit = 2.0f;
  /// Pitch limit both ways, degrees.
  float maxPitch = 85.0f;

  void Start() override;
  void Update() override;

 private:
  Ref<GameObject> body_;
  float sensitivity_ = 1.0f;
  bool invertY_ = false;
};

}  // namespace hush
