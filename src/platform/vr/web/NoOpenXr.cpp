// The browser has no OpenXR loader: the OpenXR back end reports that no runtime exists, so
// the game keeps the flat view (and the simulated back end works as on the desktop).
#include "platform/vr/OpenXrInstance.h"
#include "platform/vr/OpenXrSession.h"

namespace hush {

bool OpenXrInstance::Create(const std::string&, std::string& error) {
  error = "OpenXR is not available in the browser";
  return false;
}

void OpenXrInstance::Destroy() {
  instance_ = 0;
  system_ = 0;
}

struct OpenXrSession::Impl {};

OpenXrSession::OpenXrSession() : impl_(std::make_unique<Impl>()) {}
OpenXrSession::~OpenXrSession() = default;
bool OpenXrSession::Create(const OpenXrInstance&, std::string& error) {
  error = "OpenXR is not available in the browser";
  return false;
}
void OpenXrSession::Destroy() {}
OpenXrSession::End OpenXrSession::PollEvents(std::string&) {
  return End::None;
}
bool OpenXrSession::BeginFrame(Vec3&, Quat&, StereoEye*, VrControllerState&) {
  return false;
}
void OpenXrSession::EndFrame(RenderSystem&) {}
bool OpenXrSession::running() const {
  return false;
}
int OpenXrSession::framesSubmitted() const {
  return 0;
}
int OpenXrSession::imageWidth() const {
  return 0;
}
int OpenXrSession::imageHeight() const {
  return 0;
}

}  // namespace hush
