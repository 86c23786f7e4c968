#pragma once
// A triangle mesh on the CPU: what renderers draw and mesh colliders collide with.
// Triangles wind so that cross(v1 - v0, v2 - v0) points out of the surface (along the normal).
// Meshes are shared read-only as std::shared_ptr<const MeshData>.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/mesh/Bounds.h"

namespace hush {

struct MeshData {
  /// Name the mesh is known by ("cube", "sphere", ...; may be empty).
  std::string name;
  /// Vertex positions in the mesh's local space.
  std::vector<Vec3> positions;
  /// One unit normal per vertex (same count as positions).
  std::vector<Vec3> normals;
  /// One texture coordinate per vertex (same count as positions), 0..1.
  std::vector<Vec2> uvs;
  /// Three vertex indices per triangle.
  std::vector<uint32_t> indices;
  /// Box around every position, local space.
  Bounds bounds;

  size_t vertexCount() const { return positions.size(); }
  size_t triangleCount() const { return indices.size() / 3; }
  /// Recomputes `bounds` from the positions (zero box when empty).
  void RecalculateBounds();
  /// True when the arrays agree in length and every index names a vertex.
  bool IsValid() const;
};

}  // namespace hush
