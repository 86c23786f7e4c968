#pragma once
// Her catch as the player sees it: her face rushes at the camera and stays there, shaking, lit
// by a flash, until the eyes close. The cry is hers (the attack sound); the camera's own jolt
// is the player's hit animation.

#include "platform/base/Math.h"
#include "platform/reflect/TypeOf.h"
#include "platform/render/Light.h"
#include "platform/scene/Component.h"

namespace hush {

class CatchSting : public Behaviour {
  HUSH_COMPONENT(CatchSting, Behaviour)
 public:
  static void Reflect(TypeBuilder<CatchSting>& t);

  /// The part that comes at the camera (her head, with the face towards its +z).
  Ref<GameObject> face;
  /// An object with a light by the face, switched on for the flash.
  Ref<GameObject> flash;
  /// How far in front of the camera the face ends, metres.
  float distance = 0.45f;
  /// Seconds the rush takes, and seconds the face is held there.
  float approach = 0.12f;
  float hold = 1.3f;
  /// Seconds the flash burns.
  float flashTime = 0.3f;
  /// How far the face trembles, metres.
  float shake = 0.012f;

  /// Starts the sting (again from the start when it is running).
  void Sting();
  bool stinging() const { return stinging_; }

  void LateUpdate() override;
  void OnDisable() override;

 private:
  void End();

  bool stinging_ = false;
  double started_ = 0;
  float from_ = 1;
  Vec3 restPosition_{0};
  Quat restRotation_{1, 0, 0, 0};
};

}  // namespace hush
