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
};

}  // namespace hush
