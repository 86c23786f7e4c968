/*
 * Collects world-space triangles, their areas and painted volumes for the bake. Boxes are turned
 * into twelve triangles and go through the same path as loose ones, which checks corners and grows
 * the bounds. Volumes are kept apart and do not widen the bounds.
 */
#include "platform/nav/NavGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/nav/NavAreas.h"

namespace hush {

namespace {
bool Finite(const Vec3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

void NavGeometry::AddTriangles(std::span<const Vec3> corners, int area) {
  // An unknown area still yields solid geometry, as Walkable; AddVolume drops the volume instead.
  if (area < 0 || area >= NavAreas::kCount) area = NavAreas::kWalkable;
  const size_t n = corners.size() / 3;
  verts_.reserve(verts_.size() + n * 9);
  areas_.reserve(areas_.size() + n);
  for (size_t t = 0; t < n; ++t) {
    const Vec3* c = &corners[t * 3];
    // Tested before anything is stored, so vertices stay at nine floats per area entry.
    if (!Finite(c[0]) || !Finite(c[1]) || !Finite(c[2])) continue;
    for (int k = 0; k < 3; ++k) {
      verts_.insert(verts_.end(), {c[k].x, c[k].y, c[k].z});
      bmin_ = glm::min(bmin_, c[k]);
      bmax_ = glm::max(bmax_, c[k]);
    }
    areas_.push_back(static_cast<uint8_t>(area));
  }
}

void NavGeometry::AddBox(const Mat4& pose, const Vec3& h, int area) {
  std::array<Vec3, 8> p;
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of the index choose the sign of x, y and z: corner 5 is (+x, -y, +z).
    const Vec3 local((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    p[static_cast<size_t>(i)] = Vec3(pose * Vec4(local, 1.0f));
  }
  // Counter-clockwise seen from outside, so the top faces up.
  static constexpr int kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                       {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  std::array<Vec3, 36> tris;
  size_t k = 0;
  for (const auto& f : kFaces) {
    tris[k++] = p[f[0]];
    tris[k++] = p[f[1]];
    tris[k++] = p[f[2]];
    tris[k++] = p[f[0]];
    tris[k++] = p[f[2]];
    tris[k++] = p[f[3]];
  }
  AddTriangles(tris, area);
}

void NavGeometry::AddBox(const Vec3& center, const Vec3& halfExtents, int area) {
  AddBox(glm::translate(Mat4(1.0f), center), halfExtents, area);
}

void NavGeometry::AddVolume(const Mat4& pose, const Vec3& h, int area) {
  if (area < 0 || area >= NavAreas::kCount) return;
  Volume v;
  v.area = area;
  v.minY = 1e30f;
  v.maxY = -1e30f;
  // Walks round the rectangle, because the footprint is later used as a polygon outline.
  static constexpr float kSides[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (int i = 0; i < 4; ++i) {
    for (const float y : {-h.y, h.y}) {
      const Vec3 p(pose * Vec4(kSides[i][0] * h.x, y, kSides[i][1] * h.z, 1.0f));
      if (!Finite(p)) return;
      v.corners[i] = Vec2(p.x, p.z);
      v.minY = std::min(v.minY, p.y);
      v.maxY = std::max(v.maxY, p.y);
    }
  }
  volumes_.push_back(v);
}

void NavGeometry::Clear() {
  verts_.clear();
  areas_.clear();
  volumes_.clear();
  // Inverted bounds, so the first corner added replaces both.
  bmin_ = Vec3(1e30f);
  bmax_ = Vec3(-1e30f);
}

}  // namespace hush
