#pragma once
// Picks the few lights that light one object: directional lights first, then the point and
// spot lights whose reach touches the object's box (a spot's cone too), strongest at its
// centre first. Black lights are never picked.

#include <cstdint>
#include <span>

#include "platform/base/Math.h"
#include "platform/mesh/Bounds.h"

namespace hush {

/// A light as the renderer sees it this frame.
struct LightInfo {
  int type = 0;  // 0 point, 1 spot, 2 directional (as LightType)
  Vec3 position{0, 0, 0};
  Vec3 direction{0, 0, 1};
  /// Colour times intensity.
  Vec3 color{1, 1, 1};
  float range = 10.0f;
  /// Cosine of half the spot angle.
  float cosOuter = 0.0f;
  float cosInner = 0.0f;
  bool shadows = false;
};

/// Capacity of one pick.
inline constexpr int kMaxLightsPerObject = 8;

/// The point or spot light `l` reaches some of box `b` (directional lights reach every box).
bool LightReaches(const LightInfo& l, const Bounds& b);

/// Writes up to `max` indices into `lights` for an object with world box `b` into `out`;
/// returns how many. Allocates nothing.
int SelectLights(std::span<const LightInfo> lights, const Bounds& b, int max, int* out);

}  // namespace hush
