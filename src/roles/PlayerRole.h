#pragma once
// The player as the game manager and the stage flow see it. Played by Player.

#include "platform/base/Math.h"
#include "platform/reflect/Role.h"

namespace hush {

class PlayerRole {
  HUSH_ROLE(PlayerRole)
  /// Control set-up for modes 0..5.
  virtual void InitControlsDeveloper() = 0;
  virtual void InitControlsTouchscreen() = 0;
  virtual void InitControlsVR() = 0;
  virtual void InitControlsVRTouch() = 0;
  virtual void InitControlsVRGamepad() = 0;
  virtual void InitControlsOculusVR() = 0;
  /// Hit points, 4 full, 0 or less dead.
  virtual int hitPoints() const = 0;
  virtual void SetHitPoints(int hp) = 0;
  /// Control at level start (true) or after a respawn (false).
  virtual void Startup(bool init) = 0;
  virtual void CloseEyes() = 0;
  virtual void OpenEyes() = 0;
  virtual void EnableControls() = 0;
  virtual void DisableControls(bool disableInterface) = 0;
  virtual void ShowHands() = 0;
  /// Puts the body on the ground below a world point.
  virtual void SetNewPosition(const Vec3& position) = 0;
  /// Turns the view to a world yaw in degrees.
  virtual void SetCameraYRotation(float yaw) = 0;
  virtual void ResetCamera() = 0;
};

}  // namespace hush
