/*
 * Merges the opaque meshes below this object into fewer, larger ones. CombineAll first collects
 * and checks the source renderers, then sorts them into batches by grid cell and surface while
 * baking their vertices into this object's local space, and last creates one child object per
 * batch. Sources are marked as combined only in that last step, so a malformed mesh stops the run
 * before any object is created or marked.
 */
#include "platform/render/MeshCombiner.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include "platform/base/Log.h"
#include "platform/mesh/MeshData.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"

namespace hush {

void MeshCombiner::Reflect(TypeBuilder<MeshCombiner>& t) {
  t.Field("cellSize", &MeshCombiner::cellSize)
      .Field("skipTags", &MeshCombiner::skipTags)
      .Field("combineOnStart", &MeshCombiner::combineOnStart)
      .Field("_combined", &MeshCombiner::combined_)
      .Field("_failed", &MeshCombiner::failed_)
      .Field("_batchCount", &MeshCombiner::batchCount_)
      .Field("_mergedCount", &MeshCombiner::mergedCount_)
      .Method("CombineAll", &MeshCombiner::Bind);
}

void MeshCombiner::Start() {
  if (combineOnStart) CombineAll();
}

bool MeshCombiner::CombineAll() {
  if (isCombined()) return !failed_;
  struct Batch {
    Material material;
    int lightmapIndex;
    Vec4 lightmapScaleOffset;
    int layer;
    bool castShadows;
    std::shared_ptr<MeshData> mesh;
    std::vector<MeshRenderer*> sources;
  };
  // Key: material identity is checked inside the bucket, the rest orders the map.
  using Key = std::tuple<int, int, int, int, bool, std::string, int>;
  std::map<Key, std::vector<Batch>> buckets;
  const Mat4 toLocal = transform().worldToLocalMatrix();
  // A zero or negative size falls back to 24, which also keeps the divisions below valid.
  const float cell = cellSize > 0 ? cellSize : 24.0f;

  std::vector<MeshRenderer*> sources;
  // Starts far above any real coordinate so that the first source's centre replaces it.
  Vec2 origin(1e30f);
  for (MeshRenderer* r : GetComponentsInChildren<MeshRenderer>()) {
    // Blended surfaces stay separate because they are drawn back to front by distance, an order
    // that one merged mesh could not follow. Objects inactive at this moment are left out too.
    if (r->combined_ || !r->isActiveAndEnabled() || r->material.transparent()) continue;
    const GameObject& o = r->gameObject();
    if (std::find(skipTags.begin(), skipTags.end(), o.tag()) != skipTags.end()) continue;
    const MeshData* m = r->sharedMesh();
    if (!m) continue;
    if (!m->IsValid()) {
      log::Error("MeshCombiner on {}: the mesh of {} is malformed", gameObject().path(), o.path());
      failed_ = true;
      return false;
    }
    sources.push_back(r);
    const Vec3 c = r->bounds().center;
    origin = glm::min(origin, Vec2(c.x, c.z));
  }

  // Cells start at the level's corner, so a level smaller than a cell is one batch per material.
  for (MeshRenderer* r : sources) {
    const GameObject& o = r->gameObject();
    const MeshData* m = r->sharedMesh();
    const Bounds& b = r->bounds();
    // With the origin at -30 and cells of 24, a centre at 0 gives 30 / 24 = 1.25 and so cell 1.
    // Whole objects go by their centre, so a mesh may reach past its cell.
    const int cx = static_cast<int>(std::floor((b.center.x - origin.x) / cell));
    const int cz = static_cast<int>(std::floor((b.center.z - origin.y) / cell));
    const Key key{cx, cz, r->lightmapIndex, o.layer(), r->castShadows, r->material.texture, 0};
    std::vector<Batch>& list = buckets[key];
    // This pointer into the list is good for this pass only, as a later push_back may move the
    // batches.
    Batch* batch = nullptr;
    for (Batch& c : list) {
      // One mesh has one material and one lightmap transform, so both must match exactly; a
      // different tint alone starts a new batch.
      if (c.material == r->material && c.lightmapScaleOffset == r->lightmapScaleOffset) batch = &c;
    }
    if (!batch) {
      list.push_back({r->material,
                      r->lightmapIndex,
                      r->lightmapScaleOffset,
                      o.layer(),
                      r->castShadows,
                      std::make_shared<MeshData>(),
                      {}});
      batch = &list.back();
    }
    MeshData& out = *batch->mesh;
    const Mat4 m2l = toLocal * r->transform().localToWorldMatrix();
    // The inverse transpose keeps normals perpendicular to their surfaces under uneven scaling,
    // where the plain matrix would tilt them.
    const glm::mat3 n2l = glm::transpose(glm::inverse(glm::mat3(m2l)));
    // Taken before the vertices are appended: the source's indices count from 0 and are shifted by
    // this much to reach its own vertices.
    const uint32_t base = static_cast<uint32_t>(out.positions.size());
    for (size_t i = 0; i < m->positions.size(); ++i) {
      out.positions.push_back(Vec3(m2l * Vec4(m->positions[i], 1.0f)));
      out.normals.push_back(glm::normalize(n2l * m->normals[i]));
      out.uvs.push_back(m->uvs[i]);
    }
    // A mirrored object flips its triangles; keep them facing out.
    const bool mirrored = glm::determinant(glm::mat3(m2l)) < 0;
    // Swaps the last two corners when mirrored, so 0, 1, 2 becomes 0, 2, 1. The i + 2 bound drops
    // an incomplete last triangle and copes with an empty list.
    for (size_t i = 0; i + 2 < m->indices.size(); i += 3) {
      out.indices.push_back(base + m->indices[i]);
      out.indices.push_back(base + m->indices[i + (mirrored ? 2 : 1)]);
      out.indices.push_back(base + m->indices[i + (mirrored ? 1 : 2)]);
    }
    batch->sources.push_back(r);
  }

  int made = 0, merged = 0;
  for (auto& [key, list] : buckets) {
    for (Batch& b : list) {
      b.mesh->name = "Combined Mesh";
      b.mesh->RecalculateBounds();
      GameObject* child =
          engine().CreateObject("Combined Mesh " + std::to_string(made), &gameObject());
      child->SetLayer(b.layer);
      // The vertices are already in this object's space, so the child needs an identity transform;
      // anything else would move them twice.
      child->transform().SetLocalPosition(Vec3(0));
      child->transform().SetLocalRotation(Quat(1, 0, 0, 0));
      child->transform().SetLocalScale(Vec3(1));
      MeshRenderer* out = child->AddComponent<MeshRenderer>();
      out->material = b.material;
      out->lightmapIndex = b.lightmapIndex;
      out->lightmapScaleOffset = b.lightmapScaleOffset;
      out->castShadows = b.castShadows;
      out->SetMesh(b.mesh);
      // Marked sources are passed over by the check at the top of the collecting loop, so no other
      // combiner merges them again.
      for (MeshRenderer* src : b.sources) src->combined_ = true;
      merged += static_cast<int>(b.sources.size());
      ++made;
    }
  }
  batchCount_ = made;
  mergedCount_ = merged;
  combined_ = true;
  return true;
}

}  // namespace hush
