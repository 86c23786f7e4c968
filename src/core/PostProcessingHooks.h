#pragma once
// The post-processing profile selector on the settings object (MobilePostProcessing).
// Implemented by the component of a later module; core finds it with
// GetComponent<PostProcessingHooks>() and skips the call when nothing implements it.

namespace hush {

class PostProcessingHooks {
 public:
  virtual ~PostProcessingHooks() = default;
  /// Profile 0..4 (lowest .. ultra).
  virtual void SetProfileNumber(int profile) = 0;
  virtual void BlurOn() = 0;
  virtual void BlurOff() = 0;
};

}  // namespace hush
