/*
 * Opens an OpenXR instance in stages and keeps it only if they succeed: the manifest check, the
 * extension query, instance creation, then the headset lookup. Create first destroys what an
 * earlier call left, so it can be repeated, and a failure returns false with a reason and no
 * instance held. A failed headset lookup goes through Destroy because the instance is already
 * stored by then. The runtime's name is optional and does not decide the result.
 */
#include "platform/vr/OpenXrInstance.h"

#include <openxr/openxr.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace hush {
namespace {

std::string ResultText(XrInstance instance, XrResult r) {
  char buf[XR_MAX_RESULT_STRING_SIZE] = {};
  // A result can be named only through a live instance, so failures before one exists fall back to
  // the number, except the missing runtime, which is spelled out here.
  if (instance == XR_NULL_HANDLE || xrResultToString(instance, r, buf) != XR_SUCCESS) {
    if (r == XR_ERROR_RUNTIME_UNAVAILABLE) return "XR_ERROR_RUNTIME_UNAVAILABLE";
    return "XrResult " + std::to_string(static_cast<int>(r));
  }
  return buf;
}

// The loader reads the manifest whole and blocks on it: a pipe stalls the start, a device like
// /dev/zero never ends. Only a regular file of manifest size is handed over.
constexpr off_t kMaxManifestBytes = 1 << 20;

bool ManifestUsable(std::string& error) {
  const char* path = std::getenv("XR_RUNTIME_JSON");
  if (!path || !*path) return true;
  struct stat st {};
  if (::stat(path, &st) != 0) return true;  // the loader reports a missing runtime itself
  if (!S_ISREG(st.st_mode)) {
    error = std::string("XR_RUNTIME_JSON ") + path + " is not a regular file";
    return false;
  }
  // Exactly 1048576 bytes still passes; one byte more is refused.
  if (st.st_size > kMaxManifestBytes) {
    error = std::string("XR_RUNTIME_JSON ") + path + " is larger than 1 MiB";
    return false;
  }
  return true;
}

}  // namespace

bool OpenXrInstance::Create(const std::string& appName, std::string& error) {
  Destroy();
  if (!ManifestUsable(error)) return false;
  uint32_t count = 0;
  XrResult r = xrEnumerateInstanceExtensionProperties(nullptr, 0, &count, nullptr);
  if (XR_FAILED(r)) {
    error = r == XR_ERROR_RUNTIME_UNAVAILABLE
                ? "no OpenXR runtime is installed (XR_ERROR_RUNTIME_UNAVAILABLE)"
                : "xrEnumerateInstanceExtensionProperties failed: " + ResultText(XR_NULL_HANDLE, r);
    return false;
  }
  // Each element needs its structure type set before the second call fills the array; the first
  // call only gave the count.
  std::vector<XrExtensionProperties> offered(count, {XR_TYPE_EXTENSION_PROPERTIES});
  xrEnumerateInstanceExtensionProperties(nullptr, count, &count, offered.data());
  bool gl = false;
  for (const XrExtensionProperties& e : offered) {
    gl = gl || std::strcmp(e.extensionName, "XR_KHR_opengl_enable") == 0;
    egl_ = egl_ || std::strcmp(e.extensionName, "XR_MNDX_egl_enable") == 0;
  }
  if (!gl) {
    error = "the OpenXR runtime cannot draw OpenGL frames (no XR_KHR_opengl_enable)";
    egl_ = false;
    return false;
  }
  // The required extension stands first, so a count of 1 leaves the EGL one out and 2 takes both.
  const char* extensions[2] = {"XR_KHR_opengl_enable", "XR_MNDX_egl_enable"};

  XrInstanceCreateInfo info{XR_TYPE_INSTANCE_CREATE_INFO};
  info.enabledExtensionCount = egl_ ? 2 : 1;
  info.enabledExtensionNames = extensions;
  // The braces zeroed the rest of info, so copying at most size minus one leaves a terminator even
  // when the name is cut.
  std::strncpy(info.applicationInfo.applicationName, appName.c_str(),
               XR_MAX_APPLICATION_NAME_SIZE - 1);
  std::strncpy(info.applicationInfo.engineName, "Hush", XR_MAX_ENGINE_NAME_SIZE - 1);
  info.applicationInfo.applicationVersion = 1;
  info.applicationInfo.apiVersion = XR_CURRENT_API_VERSION;
  XrInstance instance = XR_NULL_HANDLE;
  r = xrCreateInstance(&info, &instance);
  if (XR_FAILED(r)) {
    error = "xrCreateInstance failed: " + ResultText(XR_NULL_HANDLE, r);
    egl_ = false;
    return false;
  }
  instance_ = reinterpret_cast<uint64_t>(instance);

  XrInstanceProperties props{XR_TYPE_INSTANCE_PROPERTIES};
  if (XR_SUCCEEDED(xrGetInstanceProperties(instance, &props))) runtimeName_ = props.runtimeName;

  XrSystemGetInfo sys{XR_TYPE_SYSTEM_GET_INFO};
  sys.formFactor = XR_FORM_FACTOR_HEAD_MOUNTED_DISPLAY;
  XrSystemId id = XR_NULL_SYSTEM_ID;
  r = xrGetSystem(instance, &sys, &id);
  if (XR_FAILED(r)) {
    // The text is built before Destroy, since looking it up needs the instance.
    error = "xrGetSystem found no headset: " + ResultText(instance, r);
    Destroy();
    return false;
  }
  system_ = id;
  return true;
}

void OpenXrInstance::Destroy() {
  if (instance_ != 0) xrDestroyInstance(reinterpret_cast<XrInstance>(instance_));
  instance_ = 0;
  system_ = 0;
  runtimeName_.clear();
  egl_ = false;
}

}  // namespace hush
