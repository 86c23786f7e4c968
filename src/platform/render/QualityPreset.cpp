#include "platform/render/QualityPreset.h"

namespace hush {

const QualityPreset& QualityPreset::ForLevel(int level) {
  static const QualityPreset kPresets[5] = {
      {0.8f, 4, 1, 0, false},    // lowest
      {1.0f, 4, 1, 0, false},    // low
      {1.0f, 8, 2, 0, true},     // medium
      {1.0f, 8, 4, 1024, true},  // high
      {1.0f, 8, 4, 2048, true},  // ultra
  };
  return kPresets[level < 0 ? 0 : level > 4 ? 4 : level];
}

}  // namespace hush
