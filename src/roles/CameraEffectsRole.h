#pragma once
// The main camera's effects (the MainCamera component below the player's camera).

#include "platform/reflect/Role.h"

namespace hush {

class CameraEffectsRole {
  HUSH_ROLE(CameraEffectsRole)
  virtual void StartCamFX() = 0;
  virtual void StopCamFX() = 0;
};

}  // namespace hush
