#pragma once
// The vignette of the post-processing stage on the settings object, darkened while an object
// is inspected.

#include "platform/reflect/Role.h"

namespace hush {

class VignetteRole {
  HUSH_ROLE(VignetteRole)
  /// Vignette strength, 0 (none) .. 1.
  virtual void SetVignette(float power) = 0;
};

}  // namespace hush
