#pragma once
// The engine's one random number generator (xoshiro128**), seeded for reproducible runs.

#include <cstdint>

#include "platform/base/Math.h"

namespace hush {

class Random {
 public:
  explicit Random(uint64_t seed = 0x5eed);
  /// Restarts the sequence from `seed`.
  void Seed(uint64_t seed);
  /// Integer in [min, max); returns min when max <= min.
  int Range(int min, int maxExclusive);
  /// Float in [min, max], both ends inclusive.
  float Range(float min, float max);
  /// Float in [0, 1], both ends inclusive.
  float value();
  /// Uniform point inside the unit sphere.
  Vec3 insideUnitSphere();
  /// Uniform point inside the unit circle.
  Vec2 insideUnitCircle();
  /// Raw 32 random bits.
  uint32_t NextU32();

 private:
  uint32_t s_[4];
};

}  // namespace hush
