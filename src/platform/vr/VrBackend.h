#pragma once
// Which VR runtime serves the game, chosen by the app from `--vr`.

#include <string_view>

namespace hush {

enum class VrBackend {
  /// The OpenXR loader and whatever runtime the system has installed.
  OpenXr,
  /// Always starts: side-by-side stereo, head and controllers fed by the input system.
  Simulated,
  /// No VR at all: initialisation finds no loader.
  None,
};

/// Reads "openxr", "simulated" or "none"; false for anything else (`out` unchanged).
bool ParseVrBackend(std::string_view name, VrBackend& out);
/// The `--vr` spelling of a back end.
const char* VrBackendName(VrBackend b);

}  // namespace hush
