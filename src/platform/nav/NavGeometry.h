#pragma once
// The world-space triangle soup a navigation mesh is baked from, with an area per triangle.

#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/Math.h"

namespace hush {

class NavGeometry {
 public:
  /// Adds triangles given as consecutive vertex triples (world units), wound outwards
  /// (cross(b - a, c - a) points out of the solid); a trailing partial triple and triangles
  /// with non-finite corners are skipped. `area` is a NavAreas number.
  void AddTriangles(std::span<const Vec3> corners, int area);
  /// Adds a box of half extents `halfExtents` (units) placed by `pose`.
  void AddBox(const Mat4& pose, const Vec3& halfExtents, int area);
  /// Adds an axis-aligned box.
  void AddBox(const Vec3& center, const Vec3& halfExtents, int area);
  /// A box (half extents `halfExtents`, placed by `pose`) whose floor is painted `area` after
  /// rasterising; it adds no geometry of its own.
  void AddVolume(const Mat4& pose, const Vec3& halfExtents, int area);
  void Clear();

  /// A painted volume: its footprint's corners (x, z, in order) and its height range.
  struct Volume {
    Vec2 corners[4];
    float minY = 0, maxY = 0;
    int area = 0;
  };
  const std::vector<Volume>& volumes() const { return volumes_; }

  /// Number of triangles.
  int triangleCount() const { return static_cast<int>(areas_.size()); }
  /// Three floats per corner, nine per triangle (Recast's layout).
  const std::vector<float>& vertices() const { return verts_; }
  /// NavAreas number per triangle.
  const std::vector<uint8_t>& areas() const { return areas_; }
  /// Bounds of every corner; min > max while empty.
  const Vec3& boundsMin() const { return bmin_; }
  const Vec3& boundsMax() const { return bmax_; }
  bool empty() const { return areas_.empty(); }

 private:
  std::vector<float> verts_;
  std::vector<uint8_t> areas_;
  std::vector<Volume> volumes_;
  Vec3 bmin_{1e30f};
  Vec3 bmax_{-1e30f};
};

}  // namespace hush
