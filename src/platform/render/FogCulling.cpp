#include "platform/render/FogCulling.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hush {

namespace {

// A quarter of an 8-bit step: the picture rounds to the same value as the fog colour.
constexpr float kInvisible = 0.25f / 255.0f;

}  // namespace

float FogHiddenDistance(const Environment& env, float contrast) {
  constexpr float kNever = std::numeric_limits<float>::infinity();
  if (!env.fog) return kNever;
  if (contrast <= kInvisible) return 0.0f;
  // The fog factor f (1 clear .. 0 all fog) must fall to kInvisible / contrast.
  const float target = kInvisible / contrast;
  switch (env.fogMode) {
    case 1: {
      // f = (end - d) / (end - start), clamped.
      const float span = std::max(env.fogEnd - env.fogStart, 1e-4f);
      return env.fogEnd - target * span;
    }
    case 2:
      if (env.fogDensity <= 0) return kNever;
      return -std::log(target) / env.fogDensity;
    case 3:
      if (env.fogDensity <= 0) return kNever;
      return std::sqrt(-std::log(target)) / env.fogDensity;
    default:
      return kNever;
  }
}

float MaxSurfaceBrightness(const Color& color, const Color& emission, const Vec3& ambient,
                           const Vec3& lightSum, bool lightmap) {
  float m = 0;
  for (int c = 0; c < 3; ++c) {
    const float light = ambient[c] + lightSum[c] + (lightmap ? 1.0f : 0.0f);
    m = std::max(m, std::max(color[c], 0.0f) * light + std::max(emission[c], 0.0f));
  }
  return m;
}

}  // namespace hush
