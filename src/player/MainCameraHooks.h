#pragma once
// The main camera's effects component (MainCamera).
// Implemented by the component of a later module; the player finds it by type and skips the
// call when nothing implements it.

namespace hush {

class MainCameraHooks {
 public:
  virtual ~MainCameraHooks() = default;
  virtual void StartCamFX() = 0;
  virtual void StopCamFX() = 0;
};

}  // namespace hush
