/*
 * Wraps a baked Detour mesh: the constructor walks its tiles once for counts and bounds, then
 * builds a NavGraph from the same mesh. Filter flags then live in both, so SetAreaFlags makes its
 * changes through SetPolyFlags, which writes the two together. AppendTriangles only reads the
 * mesh.
 */
#include "platform/nav/NavMeshData.h"

#include <DetourNavMesh.h>

namespace hush {

void NavMeshData::Free::operator()(dtNavMesh* m) const {
  dtFreeNavMesh(m);
}

NavMeshData::NavMeshData(dtNavMesh* mesh, const NavBuildSettings& settings)
    : mesh_(mesh), settings_(settings) {
  const dtNavMesh& m = *mesh_;
  for (int i = 0; i < m.getMaxTiles(); ++i) {
    const dtMeshTile* tile = m.getTile(i);
    // An unused tile slot has a null header, so the header must be tested before its polyCount is
    // read.
    if (!tile || !tile->header || tile->header->polyCount == 0) continue;
    ++tiles_;
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      if (poly.getType() != DT_POLYTYPE_GROUND) continue;
      ++polygons_;
      for (int v = 0; v < poly.vertCount; ++v) {
        const float* c = &tile->verts[poly.verts[v] * 3];
        bmin_ = glm::min(bmin_, Vec3(c[0], c[1], c[2]));
        bmax_ = glm::max(bmax_, Vec3(c[0], c[1], c[2]));
      }
    }
  }
  graph_ = std::make_unique<NavGraph>(m);
}

NavMeshData::~NavMeshData() = default;

void NavMeshData::SetPolyFlags(uint32_t ref, uint16_t flags) const {
  mesh_->setPolyFlags(ref, flags);
  // A negative index means the graph does not hold this polygon; then only the Detour mesh is
  // written.
  if (const int i = graph_->IndexOf(ref); i >= 0) graph_->SetFlags(i, flags);
}

int NavMeshData::SetAreaFlags(const Vec3& lo, const Vec3& hi, int area, uint16_t flags) const {
  const dtNavMesh& m = *mesh_;
  int count = 0;
  for (int i = 0; i < m.getMaxTiles(); ++i) {
    const dtMeshTile* tile = m.getTile(i);
    if (!tile || !tile->header) continue;
    const dtPolyRef base = m.getPolyRefBase(tile);
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      if (poly.getType() != DT_POLYTYPE_GROUND || poly.getArea() != area) continue;
      Vec3 plo(1e30f), phi(-1e30f);
      for (int v = 0; v < poly.vertCount; ++v) {
        const float* c = &tile->verts[poly.verts[v] * 3];
        plo = glm::min(plo, Vec3(c[0], c[1], c[2]));
        phi = glm::max(phi, Vec3(c[0], c[1], c[2]));
      }
      // Compares bounding boxes, so a slanted polygon can match although its surface misses the
      // box. Touching counts: phi.x 2 against lo.x 2 is kept.
      if (phi.x < lo.x || plo.x > hi.x || phi.y < lo.y || plo.y > hi.y || phi.z < lo.z ||
          plo.z > hi.z)
        continue;
      SetPolyFlags(base | static_cast<dtPolyRef>(p), flags);
      ++count;
    }
  }
  return count;
}

void NavMeshData::AppendTriangles(std::vector<Vec3>& out) const {
  const dtNavMesh& m = *mesh_;
  for (int i = 0; i < m.getMaxTiles(); ++i) {
    const dtMeshTile* tile = m.getTile(i);
    if (!tile || !tile->header) continue;
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      if (poly.getType() != DT_POLYTYPE_GROUND) continue;
      const dtPolyDetail& pd = tile->detailMeshes[p];
      for (int t = 0; t < pd.triCount; ++t) {
        const unsigned char* tri = &tile->detailTris[(pd.triBase + t) * 4];
        for (int k = 0; k < 3; ++k) {
          // Indices below vertCount name the polygon's own corners, the rest its extra detail
          // vertices: with vertCount 5 and vertBase 20, index 3 is polygon corner 3 and index 6 is
          // detail vertex 21.
          const float* c = tri[k] < poly.vertCount
                               ? &tile->verts[poly.verts[tri[k]] * 3]
                               : &tile->detailVerts[(pd.vertBase + tri[k] - poly.vertCount) * 3];
          out.emplace_back(c[0], c[1], c[2]);
        }
      }
    }
  }
}

}  // namespace hush
