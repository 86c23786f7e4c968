#pragma once
// The navigation area table: "Walkable" (0), "Not Walkable" (1), "Jump" (2), "Door" (3). An
// area's mask bit is 1 << area; polygons carry their area and that bit as their flags, except
// a doorway whose door is shut to those who do not open doors, which carries kShutDoor.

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
  /// The floor of a doorway: walkable while its door lets one through.
  static constexpr int kDoor = 3;
  /// Number of named areas; area numbers are 0..kCount-1.
  static constexpr int kCount = 4;
  /// Flags of a doorway whose door is shut and locked: only a mask with this bit (one that
  /// opens any door, locked or not) passes it. Not an area of its own.
  static constexpr uint16_t kShutDoor = 1u << 4;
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
