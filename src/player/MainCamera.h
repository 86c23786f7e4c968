#pragma once
// The main camera's effects: the CRT-style distortion on the same object, switched on while
// the ghost attacks, and freezing the picture (the camera stops drawing and keeps its last
// picture on screen). Off the headset, the camera's field of view is the player's choice, and
// with camera motion off the eyes' animation does not move the picture.

#include "core/Settings.h"
#include "platform/reflect/TypeOf.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Component.h"
#include "roles/CameraEffectsRole.h"

namespace hush {

class Camera;
class CRTEffect;

class MainCamera : public Behaviour, public CameraEffectsRole {
  HUSH_COMPONENT(MainCamera, Behaviour)
 public:
  static void Reflect(TypeBuilder<MainCamera>& t);

  /// The camera and its clear mode and culling mask captured at start.
  Ref<Camera> cam_;
  int camFlags_ = 0;
  int32_t camCulMask_ = -1;
  /// The distortion effect on this object.
  Ref<CRTEffect> FX_;

  // CameraEffectsRole.
  void StartCamFX() override;
  void StopCamFX() override;
  /// Clears nothing, then (a frame later) draws no layer: the last picture stays.
  void FreezeCameraRendering();
  /// Restores the captured clear mode and culling mask.
  void EnableCameraRendering();

  void Start() override;
  void LateUpdate() override;

 private:
  void ApplyFieldOfView();
  void HoldStill();
  Ref<Settings> settings_;
  Vec3 restPosition_{0}, eyesRestPosition_{0};
  Quat restRotation_{1, 0, 0, 0}, eyesRestRotation_{1, 0, 0, 0};
  bool held_ = false;
  Routine Freeze();
};

}  // namespace hush
