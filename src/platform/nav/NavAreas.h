#pragma once
// The navigation area table: "Walkable" (0), "Not Walkable" (1), "Jump" (2). An area's mask
// bit is 1 << area; polygons carry their area and that bit as their flags.

#include <cstdint>
#include <string_view>

namespace hush {

class NavAreas {
 public:
  /// Plain floor.
  static constexpr int kWalkable = 0;
  /// Geometry that blocks but never carries polygons.
  static constexpr int kNotWalkable = 1;
  /// Walkable, kept apart so queries can leave it out.
  static constexpr int kJump = 2;
  /// Number of named areas; area numbers are 0..kCount-1.
  static constexpr int kCount = 3;
  /// Mask accepting every area.
  static constexpr int kAllAreas = -1;

  /// Area number for a name ("Walkable", "Not Walkable", "Jump"), or -1.
  static int FromName(std::string_view name);
  /// Name of an area, or "" outside 0..kCount-1.
  static std::string_view Name(int area);
  /// True for an area number in range whose polygons exist.
  static bool IsWalkable(int area) { return area >= 0 && area < kCount && area != kNotWalkable; }
  /// The polygon flags of an area (its mask bit).
  static uint16_t Flags(int area) { return static_cast<uint16_t>(1u << area); }
};

}  // namespace hush
