/*
 * Runs the VR loader and its session as a state machine, Idle to Initializing to Active to
 * Running, and hooks it into the frame. InitializeLoader only marks the request; the next
 * OnFrameBegin carries it out, and StartSubsystems then opens an OpenXR session if that back end
 * is chosen. While a session exists, OnFrameBegin polls it, begins its frame and hands the eyes to
 * the renderer, and OnFrameEnd submits the picture. Teardown runs in reverse order through
 * DeinitializeLoader, StopSubsystems and EndSession.
 */
#include "platform/vr/VrRuntime.h"

#include "platform/base/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/scene/DisplaySettings.h"
#include "platform/scene/Engine.h"
#include "platform/vr/OpenXrInstance.h"
#include "platform/vr/OpenXrSession.h"

namespace hush {

VrRuntime::VrRuntime(Engine& engine)
    : EngineSystem(engine),
      backend_(engine.config().headless ? VrBackend::Simulated : VrBackend::OpenXr) {}

VrRuntime::~VrRuntime() {
  // The session goes before its instance.
  session_.reset();
}

// Choosing the back end already in use returns early, so a running session is not torn down.
void VrRuntime::SetBackend(VrBackend b) {
  if (b == backend_) return;
  DeinitializeLoader();
  backend_ = b;
}

void VrRuntime::InitializeLoader() {
  if (state_ != State::Idle) return;
  state_ = State::Initializing;
  lastError_.clear();
}

int VrRuntime::framesSubmitted() const {
  return session_ ? session_->framesSubmitted() : 0;
}

bool VrRuntime::pacedByHeadset() const {
  return session_ && session_->running();
}

void VrRuntime::OnFrameBegin() {
  if (state_ == State::Initializing) FinishInitialization();
  if (!session_) return;
  std::string reason;
  if (session_->PollEvents(reason) != OpenXrSession::End::None) {
    log::Warning("VR: {}; back to the flat view", reason);
    DeinitializeLoader();
    return;
  }
  StereoEye eyes[2];
  frameBegun_ = session_->BeginFrame(headPosition_, headRotation_, eyes, controller_);
  // When no frame was begun the renderer gets null, so it doesn't keep drawing with the eyes of an
  // earlier frame.
  engine().System<RenderSystem>().SetStereoEyes(frameBegun_ ? eyes : nullptr);
}

void VrRuntime::OnFrameEnd() {
  // Keeps begin and end paired: EndFrame is called only after a BeginFrame that returned true.
  if (!frameBegun_) return;
  frameBegun_ = false;
  if (session_) session_->EndFrame(engine().System<RenderSystem>());
}

void VrRuntime::FinishInitialization() {
  switch (backend_) {
    case VrBackend::Simulated:
      state_ = State::Active;
      return;
    case VrBackend::None:
      lastError_ = "VR is switched off (--vr none)";
      break;
    case VrBackend::OpenXr: {
      auto instance = std::make_unique<OpenXrInstance>();
      if (instance->Create("Hush", lastError_)) {
        log::Info("OpenXR runtime: {}", instance->runtimeName());
        openxr_ = std::move(instance);
        state_ = State::Active;
        return;
      }
      break;
    }
  }
  log::Warning("VR loader: {}; playing in the flat view", lastError_);
  state_ = State::Idle;
}

bool VrRuntime::StartSession() {
  RenderSystem& render = engine().System<RenderSystem>();
  // Stays as the reported reason when there is no device, because the && then skips Create.
  std::string error = "the game has no OpenGL window to draw the headset's frames with";
  auto session = std::make_unique<OpenXrSession>();
  if (render.hasDevice() && session->Create(*openxr_, error)) {
    session_ = std::move(session);
    // The picture is made at the headset's size (the canvas lays out for it too); the window
    // shows it scaled.
    DisplaySettings& d = engine().System<DisplaySettings>();
    // The flat size must be read before SetResolution replaces it; EndSession needs both sizes to
    // undo the change.
    flatWidth_ = d.width();
    flatHeight_ = d.height();
    headsetWidth_ = session_->imageWidth();
    headsetHeight_ = session_->imageHeight();
    d.SetResolution(headsetWidth_, headsetHeight_, d.fullscreen());
    if (Window* window = render.window()) window->SetVsync(false);
    return true;
  }
  lastError_ = error;
  log::Warning("VR: no OpenXR session: {}; playing in the flat view", error);
  return false;
}

void VrRuntime::EndSession() {
  if (frameBegun_ && session_) session_->EndFrame(engine().System<RenderSystem>());
  frameBegun_ = false;
  if (!session_) return;
  RenderSystem& render = engine().System<RenderSystem>();
  render.SetStereoEyes(nullptr);
  if (Window* window = render.window()) window->SetVsync(true);
  session_.reset();
  // Back to the flat resolution, unless the player picked another meanwhile.
  DisplaySettings& d = engine().System<DisplaySettings>();
  // With a flat size of 1920x1080 and a headset size of 2880x1600, a display still at 2880x1600
  // returns to 1920x1080, while one since set to 1280x720 is left alone.
  if (d.width() == headsetWidth_ && d.height() == headsetHeight_)
    d.SetResolution(flatWidth_, flatHeight_, d.fullscreen());
}

void VrRuntime::StartSubsystems() {
  if (!loaderActive()) {
    log::Warning("VR subsystems cannot start: no loader is active");
    return;
  }
  if (state_ == State::Running) return;
  // A failed session leaves the state Active, so the loader stays up and StartSubsystems can be
  // called again.
  if (backend_ == VrBackend::OpenXr && !StartSession()) return;
  state_ = State::Running;
  // The OpenXR controller reads as connected once the runtime reports it.
  controller_.connected = backend_ == VrBackend::Simulated;
}

void VrRuntime::StopSubsystems() {
  EndSession();
  if (state_ == State::Running) state_ = State::Active;
  controller_ = VrControllerState{};
}

void VrRuntime::DeinitializeLoader() {
  // The session has to end before openxr_ is released, since it was created from that instance.
  StopSubsystems();
  openxr_.reset();
  state_ = State::Idle;
}

}  // namespace hush
