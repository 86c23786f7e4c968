#include "platform/render/LightSelector.h"

#include <algorithm>
#include <cmath>

namespace hush {

namespace {

// The box's bounding sphere lies wholly outside the spot's outer cone, where it gives no light.
bool OutsideCone(const LightInfo& l, const Bounds& b) {
  const float radius = glm::length(b.extents);
  const Vec3 v = b.center - l.position;
  const float along = glm::dot(v, l.direction);
  if (along < -radius) return true;  // behind the light
  const float across = std::sqrt(std::max(glm::dot(v, v) - along * along, 0.0f));
  const float c = std::clamp(l.cosOuter, -1.0f, 1.0f);
  const float s = std::sqrt(1.0f - c * c);
  // Distance from the sphere's centre to the cone's surface, outwards positive.
  return c * across - s * along > radius;
}

}  // namespace

bool LightReaches(const LightInfo& l, const Bounds& b) {
  if (l.type == 2) return true;
  const Vec3 nearest = glm::clamp(l.position, b.min(), b.max());
  if (glm::length(nearest - l.position) >= l.range) return false;
  return l.type != 1 || !OutsideCone(l, b);
}

int SelectLights(std::span<const LightInfo> lights, const Bounds& b, int max, int* out) {
  max = std::clamp(max, 0, kMaxLightsPerObject);
  float score[kMaxLightsPerObject];
  int n = 0;
  for (int i = 0; i < static_cast<int>(lights.size()); ++i) {
    const LightInfo& l = lights[static_cast<size_t>(i)];
    // A black light (a lamp switched off by its colour) adds nothing, but would still take one
    // of the object's few slots and make every pixel of it work out one light more.
    if (std::max({l.color.x, l.color.y, l.color.z}) <= 0.0f) continue;
    float s;
    if (l.type == 2) {
      s = 1e30f;  // directional lights reach everything
    } else {
      if (!LightReaches(l, b)) continue;
      const float lum = l.color.x * 0.3f + l.color.y * 0.59f + l.color.z * 0.11f;
      const float dc = glm::length(b.center - l.position) / l.range;
      s = lum / (1.0f + 25.0f * dc * dc);
    }
    // Insertion into the sorted top list.
    int pos = n;
    while (pos > 0 && score[pos - 1] < s) --pos;
    if (pos >= max) continue;
    const int last = std::min(n, max - 1);
    for (int k = last; k > pos; --k) {
      score[k] = score[k - 1];
      out[k] = out[k - 1];
    }
    score[pos] = s;
    out[pos] = i;
    if (n < max) ++n;
  }
  return n;
}

}  // namespace hush
