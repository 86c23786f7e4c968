#pragma once
// A collider made from a mesh: the object's own mesh (its MeshSource, e.g. the renderer), or
// a named mesh of the MeshLibrary. Convex: the mesh's hull, usable on moving bodies. Not
// convex: the exact triangles, for static level geometry only (on a moving body it falls
// back to the hull).

#include <memory>
#include <string>
#include <vector>

#include "platform/physics/Collider.h"

namespace hush {

struct MeshData;

class MeshCollider : public Collider {
  HUSH_COMPONENT(MeshCollider, Collider)
 public:
  MeshCollider();
  ~MeshCollider() override;
  static void Reflect(TypeBuilder<MeshCollider>& t);

  /// Collide with the mesh's convex hull (true) or its triangles (false).
  bool convex() const { return convex_; }
  void SetConvex(bool on);
  /// Name of a MeshLibrary mesh; empty takes the object's MeshSource.
  const std::string& meshName() const { return mesh_; }
  void SetMeshName(std::string name);
  /// The mesh in use (after the collider was switched on), or null when none was found.
  const MeshData* sharedMesh() const { return meshData_; }
  /// Re-reads the object's mesh (call after the renderer's mesh changed).
  void RefreshMesh();

  void AppendWorldTriangles(std::vector<Vec3>& out) const override;
  void OnEnable() override;

 protected:
  LocalShape localShape() const override;
  std::unique_ptr<btCollisionShape> BuildShape(const WorldShape& s,
                                               bool onDynamicBody) const override;

 private:
  friend class ShapeQuery;
  const MeshData* FindMesh();

  bool convex_ = false;
  std::string mesh_;
  std::shared_ptr<const MeshData> libraryMesh_;  // keeps a library mesh alive
  const MeshData* meshData_ = nullptr;
  mutable bool warned_ = false;
  mutable bool hull_ = false;  // the Bullet shape is the hull (else the triangles)
  // Hull planes (n, d with n.p <= d inside) in the shape's scaled local frame, for the
  // queries' inside tests; rebuilt with the Bullet shape.
  mutable std::vector<Vec4> planes_;
  // Bullet's triangle mesh shape keeps pointers into this.
  mutable std::unique_ptr<btTriangleMesh> triangles_;
};

}  // namespace hush
