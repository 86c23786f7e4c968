/*
 * Generates repeatable random numbers from four 32-bit state words. Seed expands one 64-bit seed
 * into that state, NextU32 steps it, and the integer, float and point draws are all built on
 * NextU32, so an extra draw anywhere shifts the results that follow.
 */
#include "platform/base/Random.h"

namespace hush {
namespace {

uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

inline uint32_t Rotl(uint32_t x, int k) {
  return (x << k) | (x >> (32 - k));
}

}  // namespace

Random::Random(uint64_t seed) {
  Seed(seed);
}

void Random::Seed(uint64_t seed) {
  uint64_t x = seed;
  // Two successive SplitMix outputs differ, so the four words are never all zero, a state NextU32
  // could not leave.
  const uint64_t a = SplitMix(x), b = SplitMix(x);
  s_[0] = static_cast<uint32_t>(a);
  s_[1] = static_cast<uint32_t>(a >> 32);
  s_[2] = static_cast<uint32_t>(b);
  s_[3] = static_cast<uint32_t>(b >> 32);
}

uint32_t Random::NextU32() {
  const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  const uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

int Random::Range(int min, int maxExclusive) {
  // An empty range uses no draw, so the sequence does not advance.
  if (maxExclusive <= min) return min;
  // Widened before subtracting because the span can exceed an int. With span 10, a draw of
  // 0x80000000 gives r = 5.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  // Multiply-shift keeps the draw unbiased enough for game use and branch-free.
  const uint64_t r = (static_cast<uint64_t>(NextU32()) * span) >> 32;
  return static_cast<int>(min + static_cast<int64_t>(r));
}

float Random::value() {
  // 24 bits over 2^24 - 1 reaches both 0 and 1 exactly.
  return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) {
  return min + (max - min) * value();
}

Vec3 Random::insideUnitSphere() {
  // Points of the cube outside the sphere are redrawn, which keeps the density even; the number of
  // draws used therefore varies.
  for (;;) {
    const Vec3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vec2 Random::insideUnitCircle() {
  for (;;) {
    const Vec2 p(Range(-1.f, 1.f), Range(-1.f, 1.f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

}  // namespace hush
