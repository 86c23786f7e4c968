/*
 * Forces bake settings into fixed ranges in place and derives the voxel size when none is given.
 * effectiveCellSize returns an explicit cellSize unchecked, so Sanitize has to come first.
 */
#include "platform/nav/NavBuildSettings.h"

#include <algorithm>
#include <cmath>

namespace hush {

namespace {
bool Clamp(float& v, float lo, float hi, float fallback) {
  if (!std::isfinite(v)) {
    v = fallback;
    return false;
  }
  const float c = std::clamp(v, lo, hi);
  const bool same = c == v;
  v = c;
  return same;
}
}  // namespace

bool NavBuildSettings::Sanitize() {
  const NavBuildSettings d;
  bool ok = true;
  ok &= Clamp(agentRadius, 0.01f, 100.0f, d.agentRadius);
  ok &= Clamp(agentHeight, 0.05f, 100.0f, d.agentHeight);
  ok &= Clamp(agentClimb, 0.0f, 100.0f, d.agentClimb);
  ok &= Clamp(agentSlope, 0.0f, 89.0f, d.agentSlope);
  // The negated test also catches NaN, which becomes 0 like a negative value. A plain 0 bypasses
  // Clamp, which would raise it to 0.01 and lose the automatic size.
  if (!(cellSize >= 0)) {
    cellSize = 0;
    ok = false;
  } else if (cellSize != 0) {
    ok &= Clamp(cellSize, 0.01f, 10.0f, d.cellSize);
  }
  ok &= Clamp(cellHeight, 0.01f, 10.0f, d.cellHeight);
  ok &= Clamp(minRegionSize, 0.0f, 1000.0f, d.minRegionSize);
  ok &= Clamp(mergeRegionSize, 0.0f, 1000.0f, d.mergeRegionSize);
  ok &= Clamp(maxEdgeError, 0.1f, 10.0f, d.maxEdgeError);
  ok &= Clamp(maxEdgeLength, 0.0f, 1000.0f, d.maxEdgeLength);
  ok &= Clamp(detailSampleDistance, 1.0f, 100.0f, d.detailSampleDistance);
  ok &= Clamp(detailSampleMaxError, 0.0f, 100.0f, d.detailSampleMaxError);
  const int t = std::clamp(tileSize, 16, 1024);
  ok &= t == tileSize;
  tileSize = t;
  return ok;
}

float NavBuildSettings::effectiveCellSize() const {
  // The default radius of 0.4 gives about 0.133.
  return cellSize > 0 ? cellSize : std::clamp(agentRadius / 3.0f, 0.02f, 0.5f);
}

}  // namespace hush
