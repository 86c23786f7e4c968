#pragma once
// The VR runtime the settings object starts and stops: initialise the loader (a waitable
// operation that finishes at the start of a later frame), tell whether a loader is active,
// start and stop the subsystems, de-initialise. The back end is chosen by the app; headless
// runs default to the simulated one. On OpenXR the running subsystems are a session on the
// renderer's GL context: each frame begins with the runtime's head pose, eyes and controller
// and ends by submitting the stereo picture. When the runtime closes the session the game
// goes back to the flat view.
//
//   vr.InitializeLoader();
//   co_await WaitWhile([&] { return vr.initializing(); });
//   if (vr.loaderActive()) vr.StartSubsystems();

#include <memory>
#include <string>

#include "platform/base/Math.h"
#include "platform/scene/EngineSystem.h"
#include "platform/vr/VrBackend.h"
#include "platform/vr/VrControllerState.h"

namespace hush {

class OpenXrInstance;
class OpenXrSession;

class VrRuntime : public EngineSystem {
 public:
  /// Simulated when the engine is headless, OpenXR otherwise.
  explicit VrRuntime(Engine& engine);
  ~VrRuntime() override;

  int order() const override { return 50; }

  VrBackend backend() const { return backend_; }
  /// Switches back end; a loader that is up is de-initialised first.
  void SetBackend(VrBackend b);

  /// Starts initialising the loader; it completes at the start of the next frame. Does
  /// nothing while a loader is active or initialising.
  void InitializeLoader();
  /// The initialisation started by InitializeLoader() has not finished yet.
  bool initializing() const { return state_ == State::Initializing; }
  /// A loader finished initialising and is up.
  bool loaderActive() const { return state_ == State::Active || state_ == State::Running; }
  /// Starts display, tracking and input; needs an active loader (else a warning).
  void StartSubsystems();
  /// Stops them; harmless when they are not running.
  void StopSubsystems();
  /// Display, tracking and input are running.
  bool subsystemsRunning() const { return state_ == State::Running; }
  /// Stops the subsystems and releases the loader.
  void DeinitializeLoader();
  /// Why the last initialisation found no loader ("" after a success).
  const std::string& lastError() const { return lastError_; }

  /// Head pose in tracking space (metres, y up); identity until tracking feeds it.
  const Vec3& headPosition() const { return headPosition_; }
  const Quat& headRotation() const { return headRotation_; }
  /// Written by the simulated runtime's input (mouse look).
  void SetHeadPose(const Vec3& position, const Quat& rotation) {
    headPosition_ = position;
    headRotation_ = rotation;
  }
  /// The phone's own orientation as a head rotation, when the device reports one (the
  /// browser build); the simulated runtime then looks with it instead of the mouse.
  void SetDeviceOrientation(const Quat& rotation) {
    deviceOrientation_ = rotation;
    hasDeviceOrientation_ = true;
  }
  bool hasDeviceOrientation() const { return hasDeviceOrientation_; }
  const Quat& deviceOrientation() const { return deviceOrientation_; }
  /// The headset controller; `connected` stays off while the subsystems are stopped.
  const VrControllerState& controller() const { return controller_; }
  VrControllerState& controller() { return controller_; }

  /// An OpenXR session is running: waiting for its frames paces the game, so the window must
  /// neither wait for its own refresh nor be paced to it.
  bool pacedByHeadset() const;
  /// Frames the OpenXR session has submitted to the headset since it started (0 on the
  /// other back ends).
  int framesSubmitted() const;

  void OnFrameBegin() override;
  void OnFrameEnd() override;

 private:
  Quat deviceOrientation_{1, 0, 0, 0};
  bool hasDeviceOrientation_ = false;
  enum class State { Idle, Initializing, Active, Running };
  void FinishInitialization();
  bool StartSession();
  void EndSession();

  VrBackend backend_;
  State state_ = State::Idle;
  std::unique_ptr<OpenXrInstance> openxr_;
  std::unique_ptr<OpenXrSession> session_;
  bool frameBegun_ = false;
  // The display's resolution before the headset's replaced it, and the headset's.
  int flatWidth_ = 0, flatHeight_ = 0, headsetWidth_ = 0, headsetHeight_ = 0;
  std::string lastError_;
  Vec3 headPosition_{0, 0, 0};
  Quat headRotation_{1, 0, 0, 0};
  VrControllerState controller_;
};

}  // namespace hush
