#include "platform/render/ItemIcons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace hush {

namespace item_icons {

constexpr int kIconSize = 64;

// Signed distances in pixels (negative inside), combined with min (union) and max (cut).
float Disc(float x, float y, float cx, float cy, float r) {
  return std::hypot(x - cx, y - cy) - r;
}

float Bar(float x, float y, float ax, float ay, float bx, float by, float halfWidth) {
  const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(px - dx * t, py - dy * t) - halfWidth;
}

float Box(float x, float y, float x0, float y0, float x1, float y1) {
  const float qx = std::max(x0 - x, x - x1), qy = std::max(y0 - y, y - y1);
  return std::max(qx, qy) < 0 ? std::max(qx, qy)
                              : std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
}

float Key(float x, float y) {
  float d = std::max(Disc(x, y, 17, 32, 10), -Disc(x, y, 17, 32, 4.5f));  // the bow
  d = std::min(d, Box(x, y, 26, 29, 56, 35));                             // the blade
  d = std::min(d, Box(x, y, 44, 35, 48, 42));                             // its bits
  return std::min(d, Box(x, y, 51, 35, 56, 45));
}

float Crowbar(float x, float y) {
  float d = Bar(x, y, 18, 56, 44, 19, 3.2f);
  // The hooked end curls over; the other end is a flat split claw.
  const float ring = std::abs(Disc(x, y, 38, 17, 7)) - 3.0f;
  d = std::min(d, std::max(ring, -(x - 38)));
  return std::min(d, Bar(x, y, 18, 56, 10, 54, 3.0f));
}

float Torch(float x, float y) {
  float d = Box(x, y, 8, 28, 38, 37) - 1.5f;          // the barrel
  d = std::min(d, Box(x, y, 38, 21, 50, 44) - 1.5f);  // the head, wider
  d = std::max(d, -Box(x, y, 47, 25, 60, 40));        // its glass, left dark
  return std::min(d, Box(x, y, 18, 24, 25, 28));      // the switch
}

float Gun(float x, float y) {
  float d = Box(x, y, 10, 18, 54, 27);               // slide and barrel
  d = std::min(d, Bar(x, y, 19, 26, 13, 50, 5.5f));  // the grip
  const float guard = std::abs(Disc(x, y, 28, 30, 6)) - 1.6f;
  return std::min(d, std::max(guard, -(y - 27)));  // the trigger guard
}

float Gear(float x, float y) {
  const float a = std::atan2(y - 32, x - 32);
  const float teeth = std::cos(8 * a) > -0.25f ? 4.0f : 0.0f;
  return std::max(Disc(x, y, 32, 32, 18 + teeth), -Disc(x, y, 32, 32, 7));
}

float Ammo(float x, float y) {
  float d = 1e9f;
  for (float cx : {19.0f, 32.0f, 45.0f}) {
    d = std::min(d, Box(x, y, cx - 4, 26, cx + 4, 52));  // the case
    d = std::min(d, Bar(x, y, cx, 26, cx, 18, 4.0f));    // the bullet's nose
  }
  return d;
}

}  // namespace item_icons

bool GenerateItemIcon(std::string_view name, Image& out) {
  using namespace item_icons;
  std::function<float(float, float)> shape;
  if (name == "icon_key") shape = Key;
  if (name == "icon_crowbar") shape = Crowbar;
  if (name == "icon_torch") shape = Torch;
  if (name == "icon_gun") shape = Gun;
  if (name == "icon_gear") shape = Gear;
  if (name == "icon_ammo") shape = Ammo;
  if (!shape) return false;
  out.Resize(kIconSize, kIconSize);
  for (int py = 0; py < kIconSize; ++py)
    for (int px = 0; px < kIconSize; ++px) {
      const float d = shape(static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f);
      // A light body, antialiased over a pixel, in a dark rim of two pixels that keeps it
      // readable against a lit wall.
      const float body = std::clamp(0.5f - d, 0.0f, 1.0f);
      const float rim = std::clamp(2.5f - d, 0.0f, 1.0f);
      const float alpha = std::max(body, rim * 0.85f);
      const float v = alpha > 0 ? body / alpha : 0.0f;
      uint8_t* p = out.pixel(px, py);
      const auto byte = [](float f) {
        return static_cast<uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f));
      };
      p[0] = p[1] = p[2] = byte(0.08f + 0.92f * v);
      p[3] = byte(alpha);
    }
  return true;
}

}  // namespace hush
