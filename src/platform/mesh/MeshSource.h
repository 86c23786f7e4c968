#pragma once
// Anything on an object that has a mesh (the renderer's MeshRenderer). Mesh colliders and the
// navigation baker read the object's mesh through it: GetComponent<MeshSource>().

namespace hush {

struct MeshData;

class MeshSource {
 public:
  virtual ~MeshSource() = default;
  /// The mesh in the object's local space, or null when none is set.
  virtual const MeshData* sharedMesh() const = 0;
};

}  // namespace hush
