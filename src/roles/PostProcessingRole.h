#pragma once
// The post-processing profile selector on the settings object (MobilePostProcessing).

#include "platform/reflect/Role.h"

namespace hush {

class PostProcessingRole {
  HUSH_ROLE(PostProcessingRole)
  /// Profile 0..4 (lowest .. ultra).
  virtual void SetProfileNumber(int profile) = 0;
  virtual void BlurOn() = 0;
  virtual void BlurOff() = 0;
  /// Vignette power of the live profile, 0..1 (0.3 while an object is held up for viewing).
  virtual void SetVignette(float power) = 0;
};

}  // namespace hush
