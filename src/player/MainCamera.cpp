/*
 * Drives one camera: it toggles a distortion effect, freezes and restores the picture, and applies
 * the player's field of view and camera-motion preferences. Start samples the clear flags, the
 * culling mask and the rest poses of this object and its parent, and the later steps work from
 * those samples. LateUpdate reapplies the preferences each frame; settings with useVR on turn that
 * part off.
 */
#include "player/MainCamera.h"

#include "platform/reflect/TypeBuilder.h"
#include "platform/render/CRTEffect.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "player/ControlPreferences.h"

namespace hush {

void MainCamera::Reflect(TypeBuilder<MainCamera>& t) {
  t.Field("_cam", &MainCamera::cam_)
      .Field("_camFlags", &MainCamera::camFlags_)
      .Field("_camCulMask", &MainCamera::camCulMask_)
      .Field("_FX", &MainCamera::FX_)
      .Plays<CameraEffectsRole>();
  t.Method("StartCamFX", &MainCamera::StartCamFX)
      .Method("StopCamFX", &MainCamera::StopCamFX)
      .Method("FreezeCameraRendering", &MainCamera::FreezeCameraRendering)
      .Method("EnableCameraRendering", &MainCamera::EnableCameraRendering);
}

void MainCamera::Start() {
  cam_ = GetComponent<Camera>();
  FX_ = GetComponent<CRTEffect>();
  if (Camera* c = cam_.get()) {
    camFlags_ = static_cast<int>(c->clearFlags);
    camCulMask_ = c->cullingMask;
  }
  if (CRTEffect* fx = FX_.get()) fx->SetEnabled(false);
  settings_ = Settings::Find(engine());
  restPosition_ = transform().localPosition();
  restRotation_ = transform().localRotation();
  if (Transform* eyes = transform().parent()) {
    eyesRestPosition_ = eyes->localPosition();
    eyesRestRotation_ = eyes->localRotation();
  }
  ApplyFieldOfView();
}

void MainCamera::LateUpdate() {
  // The options can change while playing (the pause menu): the next frame shows them.
  ApplyFieldOfView();
  HoldStill();
}

void MainCamera::HoldStill() {
  Transform* eyes = transform().parent();
  if (!eyes || (settings_ && settings_->useVR)) return;
  if (engine().System<ControlPreferences>().Get().CameraMotion_) {
    // The held_ flag marks a pose overridden below, so the rest pose is written back once when
    // motion is switched on again, not every frame.
    if (held_) {
      transform().SetLocalPosition(restPosition_);
      transform().SetLocalRotation(restRotation_);
      held_ = false;
    }
    return;
  }
  // The eyes' animation (head bob, hit shake, the wake-up sway) is undone below them: the
  // camera sits where it would if the eyes had stayed at rest.
  const Quat back = glm::inverse(eyes->localRotation());
  // With no rotations and the eyes 0.1 above their rest height, the camera's local position
  // becomes its rest position lowered by 0.1, which cancels the lift.
  transform().SetLocalRotation(back * eyesRestRotation_ * restRotation_);
  transform().SetLocalPosition(
      back * (eyesRestRotation_ * restPosition_ + eyesRestPosition_ - eyes->localPosition()));
  held_ = true;
}

void MainCamera::ApplyFieldOfView() {
  Camera* c = cam_.get();
  // A headset sets its own field of view.
  if (!c || (settings_ && settings_->useVR)) return;
  c->fieldOfView = static_cast<float>(engine().System<ControlPreferences>().Get().FieldOfView_);
}

void MainCamera::StartCamFX() {
  if (CRTEffect* fx = FX_.get()) fx->SetEnabled(true);
}

void MainCamera::StopCamFX() {
  if (CRTEffect* fx = FX_.get()) fx->SetEnabled(false);
}

void MainCamera::FreezeCameraRendering() {
  StartRoutine(Freeze());
}

Routine MainCamera::Freeze() {
  if (Camera* c = cam_.get()) c->clearFlags = CameraClearFlags::Nothing;
  co_await NextFrame();
  // The camera is looked up again because it may have gone during the wait.
  if (Camera* c = cam_.get()) c->cullingMask = 0;
}

void MainCamera::EnableCameraRendering() {
  if (Camera* c = cam_.get()) {
    c->clearFlags = static_cast<CameraClearFlags>(camFlags_);
    c->cullingMask = camCulMask_;
  }
}

}  // namespace hush
