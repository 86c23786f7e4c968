/*
 * Maps the `--vr` spellings to back ends and back; both functions must hold the same names, so
 * that ParseVrBackend accepts whatever VrBackendName returns.
 */
#include "platform/vr/VrBackend.h"

namespace hush {

bool ParseVrBackend(std::string_view name, VrBackend& out) {
  if (name == "openxr")
    out = VrBackend::OpenXr;
  else if (name == "simulated")
    out = VrBackend::Simulated;
  else if (name == "none")
    out = VrBackend::None;
  else
    return false;
  return true;
}

const char* VrBackendName(VrBackend b) {
  switch (b) {
    case VrBackend::OpenXr:
      return "openxr";
    case VrBackend::Simulated:
      return "simulated";
    case VrBackend::None:
      return "none";
  }
  return "none";
}

}  // namespace hush
