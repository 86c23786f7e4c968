/*
 * Each frame either switches stereo off and stops, when the VR subsystems are not running, or
 * passes the head pose on to the registered cameras. On the simulated backend the pose and
 * controller state are first built from mouse and keys, so the cameras turn with the same frame's
 * input.
 */
#include "player/VrHeadset.h"

#include <algorithm>

#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Component.h"
#include "platform/scene/Engine.h"
#include "platform/vr/VrRuntime.h"

namespace hush {

void VrHeadset::Track(Behaviour& camera, Vec3 restPosition) {
  tracked_.push_back({Ref<Behaviour>(&camera), restPosition});
}

void VrHeadset::Untrack(const Behaviour& camera) {
  // Entries whose camera no longer exists go too, along with every duplicate entry for this
  // camera.
  std::erase_if(tracked_,
                [&camera](const Tracked& t) { return !t.camera || t.camera.get() == &camera; });
}

void VrHeadset::Simulate() {
  VrRuntime& vr = engine().System<VrRuntime>();
  InputSystem& in = engine().System<InputSystem>();
  // The mouse stands in for the head only once it is captured; a click captures it.
  if (in.GetMouseButtonDown(0) && !in.cursorLocked()) in.SetCursorLocked(true);
  yaw_ += in.GetAxisRaw("Mouse X") * degreesPerMouseUnit;
  // Yaw accumulates without limit, while pitch stops 5 degrees short of straight up or down.
  pitch_ = std::clamp(pitch_ - in.GetAxisRaw("Mouse Y") * degreesPerMouseUnit, -85.0f, 85.0f);
  vr.SetHeadPose(Vec3(0), vr.hasDeviceOrientation() ? vr.deviceOrientation()
                                                    : QuatFromEuler(Vec3(pitch_, yaw_, 0)));

  VrControllerState& c = vr.controller();
  Vec2 pad((in.GetKey(KeyCode::D) ? 1.0f : 0.0f) - (in.GetKey(KeyCode::A) ? 1.0f : 0.0f),
           (in.GetKey(KeyCode::W) ? 1.0f : 0.0f) - (in.GetKey(KeyCode::S) ? 1.0f : 0.0f));
  const bool edgeLeft = in.GetKey(KeyCode::Q), edgeRight = in.GetKey(KeyCode::E);
  const bool middle = in.GetKey(KeyCode::Space);
  // Later lines win: Space overrides E, E overrides Q, and each replaces the W/A/S/D position.
  if (edgeLeft) pad = Vec2(-0.8f, 0);
  if (edgeRight) pad = Vec2(0.8f, 0);
  if (middle) pad = Vec2(0, 0);
  c.touchpad = pad;
  // A centre click leaves pad at (0, 0), which otherwise means no finger, so middle must be tested
  // separately; W and S together cancel to untouched.
  c.touchpadTouched = pad != Vec2(0, 0) || middle;
  c.touchpadPressed = c.touchpadTouched;
  c.trigger = in.GetKey(KeyCode::F) || in.GetMouseButton(0);
  c.back = in.GetKey(KeyCode::Backspace);
}

void VrHeadset::OnFrameBegin() {
  VrRuntime& vr = engine().System<VrRuntime>();
  RenderSystem& render = engine().System<RenderSystem>();
  if (!vr.subsystemsRunning()) {
    // stereo_ remembers the last request, so the renderer is told only on a change.
    if (stereo_) render.SetStereo(false);
    stereo_ = false;
    return;
  }
  if (!stereo_) render.SetStereo(true);
  stereo_ = true;
  if (vr.backend() == VrBackend::Simulated) Simulate();
  for (const Tracked& t : tracked_) {
    Behaviour* camera = t.camera.get();
    if (!camera || !camera->isActiveAndEnabled()) continue;
    camera->transform().SetLocalRotation(vr.headRotation());
    camera->transform().SetLocalPosition(t.restPosition + vr.headPosition());
  }
}

}  // namespace hush
