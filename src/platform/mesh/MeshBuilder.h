#pragma once
// Surfaces grown from curves, for figures and props: rings of points stitched into a tube
// (loft), a profile turned round the y axis (lathe), a tube along a path with a radius per ring
// (sweep); then finer (subdivision) and rougher (displacement by seeded noise). Every builder
// returns a closed mesh wound outwards, with smooth normals and texture coordinates (u round
// the tube, v along it; the seam repeats its vertices so textures wrap).

#include <cstdint>
#include <vector>

#include "platform/base/Math.h"
#include "platform/mesh/MeshData.h"

namespace hush {

/// One ring of a sweep: its centre on the path and its two radii (across the path's side and
/// its up direction), so a ring may be an ellipse.
struct SweepRing {
  Vec3 centre;
  Vec2 radius;
};

/// Stitches rings of equal size (each a closed loop, same turning sense) into a tube, closed
/// at each end by a fan round the ring's centre; a ring whose points all coincide closes its
/// end as a pole. Null (empty) when fewer than two rings or three points per ring are given.
MeshData Loft(const std::vector<std::vector<Vec3>>& rings);

/// Turns `profile` (radius, height) points round the y axis in `segments` steps. A profile
/// that starts or ends at radius 0 ends in a pole there, otherwise in a flat cap.
MeshData Lathe(const std::vector<Vec2>& profile, int segments);

/// A tube along `rings` (at least two), `segments` points round each; the rings' frames follow
/// the path without twisting (parallel transport), starting from `up`.
MeshData Sweep(const std::vector<SweepRing>& rings, int segments, Vec3 up = Vec3(0, 1, 0));

/// Splits every triangle into four at its edges' midpoints, `levels` times, then draws each
/// vertex `smoothing` (0..1) of the way towards the mean of its neighbours, which rounds the
/// surface; seams stay closed.
void Subdivide(MeshData& m, int levels, float smoothing = 0.5f);

/// Moves every vertex along its normal by `amplitude` times seeded noise (-1..1) of its
/// position at `frequency` cycles per unit; the same seed gives the same surface, and
/// coinciding vertices move together, so a closed mesh stays closed.
void Displace(MeshData& m, uint32_t seed, float amplitude, float frequency);

/// Smooth normals: each vertex gets the area-weighted mean of the faces round its position
/// (vertices that coincide share it, so a seam does not show).
void RecalculateNormals(MeshData& m);

/// Seeded 3D value noise, -1..1, smooth in `p`.
float ValueNoise(uint32_t seed, Vec3 p);

/// How a mesh's triangles meet once coinciding vertices are taken as one.
struct MeshTopology {
  /// Edges used by one triangle only (a hole).
  int openEdges = 0;
  /// Edges used twice in the same direction (a flipped neighbour).
  int flippedEdges = 0;
  /// Edges used by more than two triangles.
  int crowdedEdges = 0;
  /// Volume enclosed, positive when the triangles wind outwards.
  float volume = 0;
  bool closed() const { return openEdges == 0 && flippedEdges == 0 && crowdedEdges == 0; }
};
MeshTopology MeasureTopology(const MeshData& m);

/// Appends `part` to `into`, moved by `transform`.
void AppendMesh(MeshData& into, const MeshData& part, const Mat4& transform);

}  // namespace hush
