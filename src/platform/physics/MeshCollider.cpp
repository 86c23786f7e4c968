/*
 * Turns a mesh into a Bullet collision shape: exact triangles for a collider that stands still, a
 * convex hull or plain box for convex ones and simulated bodies. FindMesh picks the source mesh,
 * and BuildShape later bakes the object's scale into its points. BuildShape also fills the
 * triangle storage or hull planes that must match the shape it returns. A missing or unusable mesh
 * gives an empty shape, so callers still get an object to work with.
 */
#include "platform/physics/MeshCollider.h"

#include <LinearMath/btConvexHullComputer.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/mesh/MeshLibrary.h"
#include "platform/mesh/MeshSource.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"

namespace hush {

MeshCollider::MeshCollider() = default;

MeshCollider::~MeshCollider() {
  // Leave the world while the triangles Bullet points into still exist.
  if (world()) world()->RemoveCollider(*this);
}

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t) {
  t.Field("convex", &MeshCollider::convex_).Field("mesh", &MeshCollider::mesh_);
}

void MeshCollider::SetConvex(bool on) {
  if (convex_ == on) return;
  convex_ = on;
  ShapeChanged();
}

void MeshCollider::SetMeshName(std::string name) {
  mesh_ = std::move(name);
  RefreshMesh();
}

// The lookup must come before ShapeChanged, so that whatever is rebuilt reads the new mesh and not
// the old pointer.
void MeshCollider::RefreshMesh() {
  meshData_ = FindMesh();
  ShapeChanged();
}

// A named mesh wins and has no fallback: if the library lacks it the result is null, even when the
// object has a MeshSource. libraryMesh_ shares ownership of a library mesh, while a MeshSource
// mesh is held by bare pointer. That is why RefreshMesh must follow a change of the source's mesh.
const MeshData* MeshCollider::FindMesh() {
  libraryMesh_.reset();
  if (!mesh_.empty()) {
    libraryMesh_ = engine().System<MeshLibrary>().Get(mesh_);
    if (!libraryMesh_ && !warned_) {
      warned_ = true;
      log::Warning("MeshCollider on {}: unknown mesh \"{}\"; it collides with nothing",
                   gameObject().path(), mesh_);
    }
    return libraryMesh_.get();
  }
  if (auto* src = GetComponent<MeshSource>()) {
    if (const MeshData* m = src->sharedMesh()) return m;
  }
  if (!warned_) {
    warned_ = true;
    log::Warning("MeshCollider on {}: the object has no mesh; it collides with nothing",
                 gameObject().path());
  }
  return nullptr;
}

void MeshCollider::OnEnable() {
  meshData_ = FindMesh();
  Collider::OnEnable();
}

Collider::LocalShape MeshCollider::localShape() const {
  LocalShape s;
  s.kind = convex_ ? ShapeKind::Hull : ShapeKind::TriangleMesh;
  if (meshData_) {
    s.center = meshData_->bounds.center;
    s.halfExtents = meshData_->bounds.extents;
  } else {
    s.halfExtents = Vec3(0);
  }
  return s;
}

namespace {

// The hull is the box of half size `half` around the origin: eight corners, each on the box.
bool IsCenteredBox(const btConvexHullComputer& hc, const Vec3& half) {
  if (hc.vertices.size() != 8) return false;
  // The tolerance grows with the box: a largest half size of 2 allows 0.0002 per axis. The 1e-3
  // floor keeps it above zero for a box of no size.
  const float tolerance = 1e-4f * std::max({half.x, half.y, half.z, 1e-3f});
  for (int i = 0; i < hc.vertices.size(); ++i) {
    const Vec3 v = FromBt(hc.vertices[i]);
    for (int a = 0; a < 3; ++a) {
      if (std::abs(std::abs(v[a]) - half[a]) > tolerance) return false;
    }
  }
  return true;
}

}  // namespace

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const WorldShape& /*s*/,
                                                           bool onDynamicBody) const {
  // Results of the previous build go first, so each early return leaves no planes and hull_ false.
  // The old triangle shape must already be gone, since it points into triangles_.
  planes_.clear();
  triangles_.reset();
  hull_ = false;
  const MeshData* m = meshData_;
  if (!m || m->positions.empty() || !m->IsValid()) return std::make_unique<btEmptyShape>();
  // Bullet is given position and rotation only, so scale has to be baked into the points.
  const Vec3 scale = glm::abs(transform().lossyScale());

  if (!convex_ && !onDynamicBody) {
    triangles_ = std::make_unique<btTriangleMesh>();
    // An incomplete last triangle is ignored: 7 indices give the triangles at 0 and 3, and the
    // loop stops at 6 because 6 + 2 is not below 7.
    for (size_t i = 0; i + 2 < m->indices.size(); i += 3) {
      triangles_->addTriangle(ToBt(m->positions[m->indices[i]] * scale),
                              ToBt(m->positions[m->indices[i + 1]] * scale),
                              ToBt(m->positions[m->indices[i + 2]] * scale));
    }
    if (triangles_->getNumTriangles() == 0) return std::make_unique<btEmptyShape>();
    return std::make_unique<btBvhTriangleMeshShape>(triangles_.get(), true, true);
  }
  if (!convex_ && !warned_) {
    warned_ = true;
    log::Warning("MeshCollider on {}: a moving body needs a convex mesh; using the mesh's hull",
                 gameObject().path());
  }

  std::vector<float> pts;
  pts.reserve(m->positions.size() * 3);
  for (const Vec3& p : m->positions) {
    const Vec3 q = p * scale;
    pts.insert(pts.end(), {q.x, q.y, q.z});
  }
  btConvexHullComputer hc;
  hc.compute(pts.data(), 3 * sizeof(float), static_cast<int>(m->positions.size()), 0, 0);
  if (hc.vertices.size() < 4 || hc.faces.size() < 4)
    return std::make_unique<btEmptyShape>();  // flat
  btVector3 centroid(0, 0, 0);
  for (int i = 0; i < hc.vertices.size(); ++i) centroid += hc.vertices[i];
  centroid /= static_cast<btScalar>(hc.vertices.size());
  std::unique_ptr<btCollisionShape> shape;
  if (const Vec3 half = m->bounds.extents * scale; IsCenteredBox(hc, half)) {
    // A box (the cube an occlusion volume is made of): Bullet's box pairs cost a fraction of
    // a hull's, and the box keeps its true size.
    shape = std::make_unique<btBoxShape>(ToBt(half));
  } else {
    auto hull = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounds update, which recalcLocalAabb then does once for all
    // points.
    for (int i = 0; i < hc.vertices.size(); ++i) hull->addPoint(hc.vertices[i], false);
    hull->recalcLocalAabb();
    hull->setMargin(0.005f);  // Bullet grows hulls by the margin; keep them true to the mesh
    shape = std::move(hull);
  }
  // Takes three corners of each face to get its plane. The normal is flipped if it points at the
  // centroid, so edge winding doesn't matter. For a cube of half size 1 the top face gives n = (0,
  // 1, 0) and d = 1, and the centre passes the inside test because 0 <= 1.
  for (int f = 0; f < hc.faces.size(); ++f) {
    const btConvexHullComputer::Edge* e = &hc.edges[hc.faces[f]];
    const btVector3 a = hc.vertices[e->getSourceVertex()];
    const btConvexHullComputer::Edge* e1 = e->getNextEdgeOfFace();
    const btVector3 b = hc.vertices[e1->getSourceVertex()];
    const btVector3 c = hc.vertices[e1->getNextEdgeOfFace()->getSourceVertex()];
    btVector3 n = (b - a).cross(c - a);
    // Three corners nearly in line give no usable normal, and normalizing it would divide by
    // almost zero.
    if (n.length2() < 1e-12) continue;
    n.normalize();
    if (n.dot(centroid - a) > 0) n = -n;
    planes_.emplace_back(FromBt(n), static_cast<float>(n.dot(a)));
  }
  hull_ = true;
  return shape;
}

// Uses the full world matrix, so scale is included here without BuildShape's baked points. Appends
// three points per triangle and leaves what `out` already holds.
void MeshCollider::AppendWorldTriangles(std::vector<Vec3>& out) const {
  const MeshData* m = meshData_;
  if (!m || !m->IsValid()) return;
  const Mat4& w = transform().localToWorldMatrix();
  for (uint32_t i : m->indices) out.push_back(Vec3(w * Vec4(m->positions[i], 1)));
}

}  // namespace hush
