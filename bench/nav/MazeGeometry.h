#pragma once
// The benchmark maze: 100 x 100 units, a perfect maze on a 20 x 20 grid of 5-unit cells,
// walled by 400 boxes (outer walls, the maze's inner walls, pillars to make up the count).

#include <cstdint>
#include <vector>

#include "platform/nav/NavAreas.h"
#include "platform/nav/NavGeometry.h"

namespace hush::bench {

inline constexpr int kMazeCells = 20;
inline constexpr float kMazeCell = 5.0f;
inline constexpr int kMazeBoxes = 400;

/// Centre and half extents of each wall box.
struct MazeBox {
  Vec3 center, half;
};

inline std::vector<MazeBox> MazeBoxes(uint32_t seed = 7) {
  const int n = kMazeCells;
  std::vector<uint8_t> eastOpen(n * n, 0), southOpen(n * n, 0), seen(n * n, 0);
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  std::vector<int> stack{0};
  seen[0] = 1;
  while (!stack.empty()) {
    const int c = stack.back();
    const int x = c % n, z = c / n;
    int options[4], k = 0;
    if (x > 0 && !seen[c - 1]) options[k++] = c - 1;
    if (x < n - 1 && !seen[c + 1]) options[k++] = c + 1;
    if (z > 0 && !seen[c - n]) options[k++] = c - n;
    if (z < n - 1 && !seen[c + n]) options[k++] = c + n;
    if (k == 0) {
      stack.pop_back();
      continue;
    }
    const int o = options[next() % static_cast<uint32_t>(k)];
    if (o == c + 1) eastOpen[c] = 1;
    if (o == c - 1) eastOpen[o] = 1;
    if (o == c + n) southOpen[c] = 1;
    if (o == c - n) southOpen[o] = 1;
    seen[o] = 1;
    stack.push_back(o);
  }
  const float size = kMazeCell * n, t = 0.25f, h = 1.0f;
  std::vector<MazeBox> boxes;
  boxes.push_back({Vec3(size * 0.5f, h, -t), Vec3(size * 0.5f + 2 * t, h, t)});
  boxes.push_back({Vec3(size * 0.5f, h, size + t), Vec3(size * 0.5f + 2 * t, h, t)});
  boxes.push_back({Vec3(-t, h, size * 0.5f), Vec3(t, h, size * 0.5f)});
  boxes.push_back({Vec3(size + t, h, size * 0.5f), Vec3(t, h, size * 0.5f)});
  for (int z = 0; z < n; ++z) {
    for (int x = 0; x < n; ++x) {
      const int c = z * n + x;
      if (x < n - 1 && !eastOpen[c])
        boxes.push_back({Vec3((x + 1) * kMazeCell, h, (z + 0.5f) * kMazeCell),
                         Vec3(t, h, kMazeCell * 0.5f + t)});
      if (z < n - 1 && !southOpen[c])
        boxes.push_back({Vec3((x + 0.5f) * kMazeCell, h, (z + 1) * kMazeCell),
                         Vec3(kMazeCell * 0.5f + t, h, t)});
    }
  }
  // Pillars on grid corners, which every wall layout leaves free of furniture.
  for (int i = 1; boxes.size() < static_cast<size_t>(kMazeBoxes); ++i) {
    const int x = 1 + (i * 7) % (n - 1), z = 1 + (i * 13) % (n - 1);
    boxes.push_back({Vec3(x * kMazeCell, h, z * kMazeCell), Vec3(0.4f, h, 0.4f)});
  }
  boxes.resize(kMazeBoxes);
  return boxes;
}

/// The maze as a navigation soup: a floor and the wall boxes.
inline NavGeometry MazeGeometry(uint32_t seed = 7) {
  NavGeometry g;
  const float size = kMazeCell * kMazeCells;
  g.AddBox(Vec3(size * 0.5f, -0.25f, size * 0.5f), Vec3(size * 0.5f + 1, 0.25f, size * 0.5f + 1),
           NavAreas::kWalkable);
  for (const MazeBox& b : MazeBoxes(seed)) g.AddBox(b.center, b.half, NavAreas::kWalkable);
  return g;
}

/// Centre of maze cell (x, z), on the floor.
inline Vec3 MazeCellCenter(int x, int z) {
  return Vec3((x + 0.5f) * kMazeCell, 0, (z + 0.5f) * kMazeCell);
}

}  // namespace hush::bench
