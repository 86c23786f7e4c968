/*
 * Turns scene objects into a navigation mesh and hands the result to the NavigationSystem. A bake
 * gathers world-space triangles and area volumes, feeds them to a NavMeshBuilder with clamped
 * settings and an optional clip box, and ends in Install, which swaps the mesh in and announces
 * it. BuildNavMesh spreads this over frames through BakeRoutine, while BuildNavMeshNow and
 * BuildFromGeometry finish within the call. All three stop a running bake first, so an older one
 * cannot install over a newer result. A failed Begin leaves the previous mesh in place.
 */
#include "platform/nav/NavMeshSurface.h"

#include <algorithm>

#include "platform/base/Log.h"
#include "platform/mesh/MeshData.h"
#include "platform/mesh/MeshSource.h"
#include "platform/nav/NavAreas.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavMeshModifier.h"
#include "platform/nav/NavMeshModifierVolume.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Engine.h"

namespace hush {

NavMeshSurface::NavMeshSurface() = default;
NavMeshSurface::~NavMeshSurface() = default;

void NavMeshSurface::Reflect(TypeBuilder<NavMeshSurface>& t) {
  t.Field("agentRadius", &NavMeshSurface::agentRadius)
      .Field("agentHeight", &NavMeshSurface::agentHeight)
      .Field("agentClimb", &NavMeshSurface::agentClimb)
      .Field("agentSlope", &NavMeshSurface::agentSlope)
      .Field("collectObjects", &NavMeshSurface::collectObjects)
      .Field("center", &NavMeshSurface::center)
      .Field("size", &NavMeshSurface::size)
      .Field("layerMask", &NavMeshSurface::layerMask)
      .Field("useGeometry", &NavMeshSurface::useGeometry)
      .Field("defaultArea", &NavMeshSurface::defaultArea)
      .Field("voxelSize", &NavMeshSurface::voxelSize)
      .Field("tileSize", &NavMeshSurface::tileSize)
      .Field("tilesPerFrame", &NavMeshSurface::tilesPerFrame)
      .Field("buildOnStart", &NavMeshSurface::buildOnStart)
      .Field("hasData", &NavMeshSurface::hasData_)
      .Field("polygonCount", &NavMeshSurface::polygonCount_);
  t.Method("BuildNavMesh", &NavMeshSurface::BuildNavMesh)
      .Method("RemoveData", &NavMeshSurface::RemoveData);
}

NavBuildSettings NavMeshSurface::buildSettings() const {
  NavBuildSettings s;
  s.agentRadius = agentRadius;
  s.agentHeight = agentHeight;
  s.agentClimb = agentClimb;
  s.agentSlope = agentSlope;
  s.cellSize = voxelSize;
  s.tileSize = tileSize;
  if (!s.Sanitize())
    log::Warning("NavMeshSurface '{}': bake settings out of range were clamped", name());
  return s;
}

// False means no clipping and leaves both outputs unset, so callers then pass null to Begin. In
// Volume mode the result is the world-aligned box around the eight transformed corners, larger
// than the volume when the object is turned: at scale 1, a 10 by 10 footprint yawed 45 degrees
// spans about 14.1 on x and z.
bool NavMeshSurface::ClipBox(Vec3& bmin, Vec3& bmax) const {
  if (collectObjects != CollectObjects::Volume) return false;
  const Mat4& m = transform().localToWorldMatrix();
  const Vec3 h = glm::abs(size) * 0.5f;
  bmin = Vec3(1e30f);
  bmax = Vec3(-1e30f);
  for (int i = 0; i < 8; ++i) {
    const Vec3 local =
        center + Vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    const Vec3 w(m * Vec4(local, 1.0f));
    bmin = glm::min(bmin, w);
    bmax = glm::max(bmax, w);
  }
  return true;
}

NavGeometry NavMeshSurface::CollectGeometry() const {
  NavGeometry g;
  std::vector<Vec3> tris;
  int area = defaultArea;
  if (area < 0 || area >= NavAreas::kCount) {
    log::Warning("NavMeshSurface '{}': defaultArea {} is not an area; using Walkable", name(),
                 area);
    area = NavAreas::kWalkable;
  }
  const auto visit = [&](const GameObject& o) {
    if (!o.activeInHierarchy()) return;
    // The unsigned cast turns -1 into a mask with every bit set, so it passes all layers.
    if (!((static_cast<uint32_t>(layerMask) >> o.layer()) & 1u)) return;
    // Characters never carve the mesh they walk on.
    if (o.GetComponentInParent<NavMeshAgent>(true)) return;
    const NavMeshModifier* mod = nullptr;
    // Walks from the object upwards and stops at the first modifier that applies. A disabled one,
    // or one on a parent with applyToChildren off, is passed over, so a modifier higher up can
    // still win.
    for (const GameObject* p = &o; p && !mod; p = p->parent()) {
      const NavMeshModifier* m = p->GetComponent<NavMeshModifier>();
      if (m && m->enabled() && (p == &o || m->applyToChildren)) mod = m;
    }
    if (mod && mod->ignoreFromBuild) return;
    const int a = mod && mod->overrideArea ? mod->area : area;
    if (useGeometry == NavGeometrySource::PhysicsColliders) {
      for (const Collider* c : o.GetComponents<Collider>()) {
        if (!c->enabled() || c->isTrigger() || dynamic_cast<const CharacterController*>(c))
          continue;
        tris.clear();
        c->AppendWorldTriangles(tris);
        g.AddTriangles(tris, a);
      }
    }
    if (useGeometry == NavGeometrySource::RenderMeshes) {
      const Mat4& m = o.transform().localToWorldMatrix();
      for (const MeshSource* src : o.GetComponents<MeshSource>()) {
        const MeshData* mesh = src->sharedMesh();
        if (!mesh || !mesh->IsValid()) continue;
        tris.clear();
        // Expands the indices into three separate world-space corners per triangle.
        for (uint32_t i : mesh->indices) tris.emplace_back(m * Vec4(mesh->positions[i], 1.0f));
        g.AddTriangles(tris, a);
      }
    }
  };
  // Volumes come from the whole scene, whatever layerMask or collectObjects say; only an active
  // object and an enabled component are required.
  engine().ForEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    for (const NavMeshModifierVolume* v : o.GetComponents<NavMeshModifierVolume>())
      if (v->enabled()) g.AddVolume(v->worldPose(), v->halfExtents(), v->area);
  });
  if (collectObjects == CollectObjects::Children) {
    const auto walk = [&](const GameObject& o, const auto& self) -> void {
      visit(o);
      for (int i = 0; i < o.childCount(); ++i) self(*o.child(i), self);
    };
    walk(gameObject(), walk);
  } else {
    // Volume mode visits the whole scene too; its limit comes from the clip box given to Begin.
    engine().ForEachObject([&](GameObject& o) { visit(o); });
  }
  return g;
}

RoutineHandle NavMeshSurface::BuildNavMesh() {
  if (bake_.running()) StopRoutine(bake_);
  if (!gameObject().activeInHierarchy()) {
    BuildNavMeshNow();
    return {};
  }
  bake_ = StartRoutine(BakeRoutine());
  return bake_;
}

Routine NavMeshSurface::BakeRoutine() {
  NavMeshBuilder builder;
  Vec3 bmin, bmax;
  // Clip box, geometry and settings are all read before the first co_await, so fields edited
  // during the bake take effect in the next one.
  const bool clip = ClipBox(bmin, bmax);
  if (!builder.Begin(CollectGeometry(), buildSettings(), clip ? &bmin : nullptr,
                     clip ? &bmax : nullptr)) {
    log::Error("NavMeshSurface '{}': bake failed: {}", name(), builder.error());
    co_return;
  }
  // At least one tile per pass, or tilesPerFrame 0 would keep the loop waiting forever. With 5
  // tiles and 2 per frame it waits after tiles 2 and 4, then reaches Install in the same pass as
  // tile 5.
  const int perFrame = std::max(1, tilesPerFrame);
  while (!builder.done()) {
    for (int i = 0; i < perFrame && builder.BuildNextTile(); ++i) {
    }
    // Frames keep coming while the bake runs.
    if (!builder.done()) co_await NextFrame();
  }
  Install(builder.Finish());
}

void NavMeshSurface::BuildNavMeshNow() {
  if (bake_.running()) StopRoutine(bake_);
  NavMeshBuilder builder;
  Vec3 bmin, bmax;
  const bool clip = ClipBox(bmin, bmax);
  if (!builder.Begin(CollectGeometry(), buildSettings(), clip ? &bmin : nullptr,
                     clip ? &bmax : nullptr)) {
    log::Error("NavMeshSurface '{}': bake failed: {}", name(), builder.error());
    return;
  }
  // No tile has been built yet; Finish builds them all here.
  Install(builder.Finish());
}

void NavMeshSurface::BuildFromGeometry(NavGeometry geometry) {
  if (bake_.running()) StopRoutine(bake_);
  NavMeshBuilder builder;
  // No clip box is passed, so center and size have no effect even in Volume mode.
  if (!builder.Begin(std::move(geometry), buildSettings())) {
    log::Error("NavMeshSurface '{}': bake failed: {}", name(), builder.error());
    return;
  }
  Install(builder.Finish());
}

void NavMeshSurface::Install(std::unique_ptr<NavMeshData> data) {
  if (!data) return;
  if (data->empty())
    log::Warning("NavMeshSurface '{}': nothing walkable to bake on the collected layers", name());
  data_ = std::move(data);
  hasData_ = true;
  polygonCount_ = data_->polygonCount();
  log::Info("NavMeshSurface '{}': baked {} polygons in {} tiles", name(), data_->polygonCount(),
            data_->tileCount());
  // Comes after data_ is replaced, so the new mesh is what navMeshData returns during the call. A
  // disabled surface just keeps the mesh, and OnEnable announces it later.
  if (isActiveAndEnabled()) engine().System<NavigationSystem>().SurfaceBaked(*this);
}

void NavMeshSurface::RemoveData() {
  if (bake_.running()) StopRoutine(bake_);
  if (!data_) return;
  data_.reset();
  hasData_ = false;
  polygonCount_ = 0;
  // data_ is already null here, so navMeshData no longer gives out the old mesh during either
  // call; an active surface is added again without one.
  engine().System<NavigationSystem>().RemoveSurface(*this);
  if (isActiveAndEnabled()) engine().System<NavigationSystem>().AddSurface(*this);
}

void NavMeshSurface::Start() {
  if (buildOnStart) BuildNavMesh();
}

void NavMeshSurface::OnEnable() {
  // A copy or a scene file may carry the dump's state fields; the data itself is not copied.
  hasData_ = data_ != nullptr;
  polygonCount_ = data_ ? data_->polygonCount() : 0;
  NavigationSystem& nav = engine().System<NavigationSystem>();
  nav.AddSurface(*this);
  if (data_) nav.SurfaceBaked(*this);
}

void NavMeshSurface::OnDisable() {
  // data_ is kept, so enabling the surface again announces the same mesh without a new bake.
  engine().System<NavigationSystem>().RemoveSurface(*this);
}

}  // namespace hush
