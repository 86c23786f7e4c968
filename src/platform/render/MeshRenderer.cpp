/*
 * Resolves the mesh a renderer draws and keeps its world-space box, both on demand and cached in
 * mutable fields, so even the const getters write to the object. A mesh given through SetMesh
 * takes priority over the name until SetMesh receives null. Enabling puts the renderer into the
 * RenderSystem and disabling takes it out.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/base/Log.h"
#include "platform/mesh/MeshLibrary.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"

namespace hush {

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
  t.Field("mesh", &MeshRenderer::mesh)
      .Field("material", &MeshRenderer::material)
      .Field("lightmapIndex", &MeshRenderer::lightmapIndex)
      .Field("lightmapScaleOffset", &MeshRenderer::lightmapScaleOffset)
      .Field("castShadows", &MeshRenderer::castShadows);
}

const std::shared_ptr<const MeshData>& MeshRenderer::meshData() const {
  if (custom_) return data_;
  // The lookup runs once per name, so an unknown mesh is logged once and not on each call; a
  // changed `mesh` starts a new lookup.
  if (!resolved_ || resolvedName_ != mesh) {
    resolved_ = true;
    resolvedName_ = mesh;
    data_ = mesh.empty() ? nullptr : engine().System<MeshLibrary>().Get(mesh);
    if (!data_ && !mesh.empty()) {
      log::Error("MeshRenderer on {}: unknown mesh \"{}\"; nothing is drawn", gameObject().path(),
                 mesh);
    }
  }
  return data_;
}

void MeshRenderer::SetMesh(std::shared_ptr<const MeshData> data) {
  custom_ = data != nullptr;
  data_ = std::move(data);
  // After null data the next meshData() looks `mesh` up again.
  resolved_ = false;
  boundsMesh_ = nullptr;
}

bool MeshRenderer::SetColor(std::string_view property, const Color& c) {
  if (material.SetColor(property, c)) return true;
  log::Warning("MeshRenderer on {}: no colour property \"{}\"", gameObject().path(), property);
  return false;
}

const Bounds& MeshRenderer::bounds() const {
  const MeshData* m = meshData().get();
  const uint32_t stamp = transform().changeCount();
  if (m == boundsMesh_ && stamp == boundsStamp_) return bounds_;
  boundsMesh_ = m;
  boundsStamp_ = stamp;
  const Vec3 p = transform().position();
  if (!m) {
    bounds_ = Bounds{p, Vec3(0)};
    return bounds_;
  }
  // The local box's eight corners, transformed: tight enough for culling and light picks.
  const Mat4& w = transform().localToWorldMatrix();
  const Vec3 c = Vec3(w * Vec4(m->bounds.center, 1.0f));
  const Vec3 e = m->bounds.extents;
  Vec3 ext(0);
  // Each extent sums the absolute matrix columns times the half sizes: a box with extents (1, 1,
  // 1) turned 45 degrees about y gets x = 0.707 + 0.707 = 1.414.
  for (int i = 0; i < 3; ++i) ext += glm::abs(Vec3(w[i])) * e[i];
  bounds_ = Bounds{c, ext};
  return bounds_;
}

void MeshRenderer::OnEnable() {
  engine().System<RenderSystem>().Register(this);
}
void MeshRenderer::OnDisable() {
  // Unlike in OnEnable, the system may be absent here, and then there is nothing to leave.
  if (RenderSystem* rs = engine().FindSystem<RenderSystem>()) rs->Unregister(this);
}

}  // namespace hush
