#include "platform/render/QualityPreset.h"

namespace hush {

const QualityPreset& QualityPreset::ForLevel(int level) {
  // No multisampling at any level: on a software rasteriser it costs three times the frame
  // or more. The lowest level renders at full scale because the settings already lower the
  // resolution for it; scaling again would need a scene target and an extra pass.
  static const QualityPreset kPresets[5] = {
      {1.0f, 4, 1, 0, false},    // lowest
      {1.0f, 4, 1, 0, false},    // low
      {1.0f, 8, 1, 0, true},     // medium
      {1.0f, 8, 1, 1024, true},  // high
      {1.0f, 8, 1, 2048, true},  // ultra
  };
  return kPresets[level < 0 ? 0 : level > 4 ? 4 : level];
}

}  // namespace hush
