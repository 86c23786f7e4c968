#pragma once
// RAII owner of an OpenXR instance and the head-mounted system it found, with the OpenGL
// binding switched on. Keeps the OpenXR headers out of the rest of the game.

#include <cstdint>
#include <string>

namespace hush {

class OpenXrInstance {
 public:
  OpenXrInstance() = default;
  ~OpenXrInstance() { Destroy(); }
  OpenXrInstance(const OpenXrInstance&) = delete;
  OpenXrInstance& operator=(const OpenXrInstance&) = delete;

  /// Creates the instance and looks up a head-mounted system; false with the loader's reason
  /// in `error` (no runtime installed: XR_ERROR_RUNTIME_UNAVAILABLE; a runtime without
  /// XR_KHR_opengl_enable is refused too).
  bool Create(const std::string& appName, std::string& error);
  /// Destroys the instance, if any.
  void Destroy();
  /// An instance with a head-mounted system exists.
  bool valid() const { return instance_ != 0 && system_ != 0; }
  /// The runtime's name as it reports it.
  const std::string& runtimeName() const { return runtimeName_; }
  /// The XrInstance and XrSystemId, for the session.
  uint64_t handle() const { return instance_; }
  uint64_t system() const { return system_; }
  /// The runtime takes an EGL context (XR_MNDX_egl_enable), as well as GLX ones.
  bool eglBinding() const { return egl_; }

 private:
  uint64_t instance_ = 0;  // XrInstance
  uint64_t system_ = 0;    // XrSystemId
  std::string runtimeName_;
  bool egl_ = false;
};

}  // namespace hush
