#pragma once
// Small level geometries shared by the navigation tests.

#include "platform/nav/NavAreas.h"
#include "platform/nav/NavGeometry.h"

namespace hush::test {

/// A floor of `w` x `d` units centred on the origin, top at y = 0.
inline void AddFloor(NavGeometry& g, float w, float d, float x = 0, float z = 0) {
  g.AddBox(Vec3(x, -0.25f, z), Vec3(w * 0.5f, 0.25f, d * 0.5f), NavAreas::kWalkable);
}

/// A wall box standing on the floor, 2 units high.
inline void AddWall(NavGeometry& g, float x, float z, float halfX, float halfZ,
                    int area = NavAreas::kWalkable) {
  g.AddBox(Vec3(x, 1.0f, z), Vec3(halfX, 1.0f, halfZ), area);
}

/// A corridor along z from z0 to z1, 2 units wide between two walls, centred on x.
inline void AddCorridor(NavGeometry& g, float x, float z0, float z1, float width = 2.0f) {
  const float len = z1 - z0;
  AddFloor(g, width + 1.0f, len, x, (z0 + z1) * 0.5f);
  AddWall(g, x - width * 0.5f - 0.25f, (z0 + z1) * 0.5f, 0.25f, len * 0.5f);
  AddWall(g, x + width * 0.5f + 0.25f, (z0 + z1) * 0.5f, 0.25f, len * 0.5f);
}

}  // namespace hush::test
