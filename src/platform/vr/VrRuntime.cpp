#include "platform/vr/VrRuntime.h"

#include "platform/base/Log.h"
#include "platform/scene/Engine.h"
#include "platform/vr/OpenXrInstance.h"

namespace hush {

VrRuntime::VrRuntime(Engine& engine)
    : EngineSystem(engine),
      backend_(engine.config().headless ? VrBackend::Simulated : VrBackend::OpenXr) {}

VrRuntime::~VrRuntime() = default;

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

void VrRuntime::OnFrameBegin() {
  if (state_ == State::Initializing) FinishInitialization();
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
  log::Warning("VR loader: {}", lastError_);
  state_ = State::Idle;
}

void VrRuntime::StartSubsystems() {
  if (!loaderActive()) {
    log::Warning("VR subsystems cannot start: no loader is active");
    return;
  }
  // No OpenXR session is made: the OpenXR back end only finds and names a runtime. Running
  // subsystems are the simulated back end's head and controller.
  state_ = State::Running;
  controller_.connected = backend_ == VrBackend::Simulated;
}

void VrRuntime::StopSubsystems() {
  if (state_ == State::Running) state_ = State::Active;
  controller_ = VrControllerState{};
}

void VrRuntime::DeinitializeLoader() {
  StopSubsystems();
  openxr_.reset();
  state_ = State::Idle;
}

}  // namespace hush
