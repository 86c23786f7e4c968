/*
 * Bakes collected triangles into a tiled Detour mesh, one tile at a time so that a caller can
 * spread the work. Begin fixes the bounds, voxel size and tile grid and allocates the mesh;
 * BuildNextTile then runs the Recast steps for one tile and adds the result; Finish builds
 * whatever is left and hands the mesh over. Tiles share the geometry, the settings and a set of
 * scratch buffers, so they are built one after another. A tile that fails or holds no floor is
 * left out and the bake goes on.
 */
#include "platform/nav/NavMeshBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/base/Log.h"
#include "platform/nav/NavAreas.h"
#include "platform/nav/NavMeshData.h"

namespace hush {

namespace {

// Recast reports through a context; only its errors are worth a log line.
class RecastLog : public rcContext {
 public:
  // Timers are switched off because nothing here reads them.
  RecastLog() : rcContext(true) { enableTimer(false); }

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int len) override {
    if (category == RC_LOG_ERROR)
      log::Error("Navigation bake: {}", std::string_view(msg, static_cast<size_t>(len)));
  }
};

// Recast objects must go back through Recast's own free functions. These deleters let unique_ptr
// do that on each early return in BuildTile.
struct FreeHeightfield {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct FreeCompact {
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct FreeContours {
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct FreePolyMesh {
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct FreeDetail {
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// Smallest r with 2^r >= v: 1 gives 0, 5 gives 3, 128 gives 7.
int Log2Ceil(unsigned v) {
  int r = 0;
  while ((1u << r) < v) ++r;
  return r;
}

// Largest per-axis grid we accept before coarsening the voxels: keeps a stray far-away
// collider from turning a bake into minutes of work.
constexpr int kMaxCellsPerAxis = 16384;
// Detour's 32-bit polygon refs: tile bits + polygon bits leave at least 10 salt bits.
constexpr int kRefBits = 22;
// At 14 tile bits, 22 - 14 = 8 bits remain for polygons, so a tile can still number 256 of them.
constexpr int kMaxTileBits = 14;

}  // namespace

// Kept between tiles so that the vectors are cleared but hold on to their memory.
struct NavMeshBuilder::Scratch {
  RecastLog ctx;
  std::vector<float> verts;
  std::vector<unsigned char> areas;
  std::vector<float> markVerts;  // triangles whose area is painted after rasterising
  std::vector<unsigned char> markAreas;
};

NavMeshBuilder::NavMeshBuilder() : scratch_(std::make_unique<Scratch>()) {}

// Frees a mesh that Finish has not taken.
NavMeshBuilder::~NavMeshBuilder() {
  if (mesh_) dtFreeNavMesh(mesh_);
}

// Starts a bake and discards any unfinished one. The clip box only narrows the bounds of the
// geometry, and is used only when both corners are given.
bool NavMeshBuilder::Begin(NavGeometry geometry, const NavBuildSettings& settings,
                           const Vec3* clipMin, const Vec3* clipMax) {
  if (mesh_) dtFreeNavMesh(mesh_);
  mesh_ = nullptr;
  error_.clear();
  geometry_ = std::move(geometry);
  settings_ = settings;
  if (!settings_.Sanitize()) log::Warning("Navigation bake: settings out of range were clamped");
  // Resolves a cell size of 0 once, so everything after this, including the settings passed to
  // NavMeshData, sees the real size.
  settings_.cellSize = settings_.effectiveCellSize();
  tilesX_ = tilesZ_ = next_ = 0;

  bmin_ = geometry_.boundsMin();
  bmax_ = geometry_.boundsMax();
  if (clipMin && clipMax) {
    // The inner min and max accept the clip corners in either order.
    bmin_ = glm::max(bmin_, glm::min(*clipMin, *clipMax));
    bmax_ = glm::min(bmax_, glm::max(*clipMin, *clipMax));
  }
  const bool empty =
      geometry_.empty() || bmin_.x > bmax_.x || bmin_.z > bmax_.z || bmin_.y > bmax_.y;
  if (empty) {
    // Empty input is not an error: the grid has no tiles, yet a mesh with a single tile slot is
    // still made below.
    bmin_ = bmax_ = Vec3(0);
  } else {
    const float span = std::max(bmax_.x - bmin_.x, bmax_.z - bmin_.z);
    // The longer side decides. A span of 5000 units at 0.1 would need 50000 cells, so the cell
    // size rises to 5000 / 16384, about 0.305.
    if (span / settings_.cellSize > kMaxCellsPerAxis) {
      settings_.cellSize = span / kMaxCellsPerAxis;
      log::Warning(
          "Navigation bake: area of {:.0f} units is too large for the voxel size; using {:.3f}",
          span, settings_.cellSize);
    }
    int gw = 0, gh = 0;
    rcCalcGridSize(&bmin_.x, &bmax_.x, settings_.cellSize, &gw, &gh);
    // Doubling the tile edge roughly quarters the tile count. A grid of 16384 x 16384 cells with
    // 16-cell tiles needs 2^20 tiles; three doublings, to 128, bring it to 2^14, which fits.
    for (;;) {
      tilesX_ = (gw + settings_.tileSize - 1) / settings_.tileSize;
      tilesZ_ = (gh + settings_.tileSize - 1) / settings_.tileSize;
      if (Log2Ceil(static_cast<unsigned>(tilesX_ * tilesZ_)) <= kMaxTileBits) break;
      settings_.tileSize *= 2;
    }
  }

  const int tiles = std::max(1, tilesX_ * tilesZ_);
  // Tiles and polygons share the 22 bits. 100 tiles take 7 bits, so there are 128 slots and 15
  // bits for polygons, 32768 per tile; with few tiles the polygon share stops at 16 bits.
  const int tileBits = Log2Ceil(static_cast<unsigned>(tiles));
  dtNavMeshParams params{};
  std::memcpy(params.orig, &bmin_.x, sizeof(float) * 3);
  params.tileWidth = static_cast<float>(settings_.tileSize) * settings_.cellSize;
  params.tileHeight = params.tileWidth;
  params.maxTiles = 1 << tileBits;
  params.maxPolys = 1 << std::min(kRefBits - tileBits, 16);
  mesh_ = dtAllocNavMesh();
  if (!mesh_ || dtStatusFailed(mesh_->init(&params))) {
    error_ = "Detour refused the mesh layout";
    if (mesh_) dtFreeNavMesh(mesh_);
    mesh_ = nullptr;
    tilesX_ = tilesZ_ = 0;
    return false;
  }
  return true;
}

// Returns true when a tile was processed, even if it added nothing to the mesh; false means there
// is no work left or no mesh.
bool NavMeshBuilder::BuildNextTile() {
  if (!mesh_ || done()) return false;
  // Tiles go row by row with x fastest: with 4 tiles in x, number 6 is tile (2, 1).
  BuildTile(next_ % tilesX_, next_ / tilesX_);
  ++next_;
  return true;
}

std::unique_ptr<NavMeshData> NavMeshBuilder::Finish() {
  if (!mesh_) return nullptr;
  while (BuildNextTile()) {
  }
  // Clears the member first, so the builder's destructor no longer frees the mesh. Another bake
  // needs a new Begin.
  dtNavMesh* m = std::exchange(mesh_, nullptr);
  return std::make_unique<NavMeshData>(m, settings_);
}

// Runs the whole bake in one call, without a clip box or pauses between tiles.
std::unique_ptr<NavMeshData> NavMeshBuilder::Build(NavGeometry geometry,
                                                   const NavBuildSettings& settings) {
  NavMeshBuilder b;
  if (!b.Begin(std::move(geometry), settings)) return nullptr;
  return b.Finish();
}

// Voxelises one tile with a margin, marks areas, shrinks the floor by the agent's radius, then
// traces it into polygons for Detour. Each early return leaves this tile out of the mesh.
void NavMeshBuilder::BuildTile(int tx, int tz) {
  const NavBuildSettings& s = settings_;
  rcContext& ctx = scratch_->ctx;

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentSlope;
  // Height rounds up and climb rounds down, so voxels never let the agent under a lower ceiling or
  // up a higher step than asked. The defaults give 18 and 4 cells.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentClimb / cfg.ch));
  // The small slack keeps a radius of exactly three cells from rounding up to four.
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs - 1e-3f));
  cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
  cfg.maxSimplificationError = s.maxEdgeError;
  // The settings give a side length and Recast wants an area in cells: 4 becomes 16, 10 becomes
  // 100.
  cfg.minRegionArea = static_cast<int>(s.minRegionSize * s.minRegionSize);
  cfg.mergeRegionArea = static_cast<int>(s.mergeRegionSize * s.mergeRegionSize);
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  cfg.tileSize = s.tileSize;
  // The margin must exceed the radius, so that erosion at the tile's edge sees walls in the
  // neighbouring tile and both sides agree. With a radius of 3 cells it is 6, and a 128-cell tile
  // is voxelised as 140 x 140.
  cfg.borderSize = cfg.walkableRadius + 3;
  cfg.width = cfg.tileSize + cfg.borderSize * 2;
  cfg.height = cfg.width;
  cfg.detailSampleDist = cfg.cs * s.detailSampleDistance;
  cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;

  const float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
  const float pad = static_cast<float>(cfg.borderSize) * cfg.cs;
  // Tiles are laid out from the bake's lower corner; the margin then overlaps the neighbours on
  // all four sides.
  cfg.bmin[0] = bmin_.x + static_cast<float>(tx) * tileWorld - pad;
  cfg.bmin[1] = bmin_.y;
  cfg.bmin[2] = bmin_.z + static_cast<float>(tz) * tileWorld - pad;
  cfg.bmax[0] = bmin_.x + static_cast<float>(tx + 1) * tileWorld + pad;
  cfg.bmax[1] = bmax_.y;
  cfg.bmax[2] = bmin_.z + static_cast<float>(tz + 1) * tileWorld + pad;

  // The triangles reaching into this tile, with their Recast area: 0 for blockers and for
  // faces too steep to stand on, else area + 1. Faces wind outwards (counter-clockwise seen
  // from outside), so a floor's normal points up.
  const float cosSlope = std::cos(glm::radians(cfg.walkableSlopeAngle));
  const std::vector<float>& all = geometry_.vertices();
  const std::vector<uint8_t>& triAreas = geometry_.areas();
  std::vector<float>& verts = scratch_->verts;
  std::vector<unsigned char>& areas = scratch_->areas;
  verts.clear();
  areas.clear();
  scratch_->markVerts.clear();
  scratch_->markAreas.clear();
  for (int t = 0; t < geometry_.triangleCount(); ++t) {
    const float* v = &all[static_cast<size_t>(t) * 9];
    const float minX = std::min({v[0], v[3], v[6]}), maxX = std::max({v[0], v[3], v[6]});
    const float minZ = std::min({v[2], v[5], v[8]}), maxZ = std::max({v[2], v[5], v[8]});
    // Tests against the padded bounds, so a triangle near a border is taken into several tiles.
    if (maxX < cfg.bmin[0] || minX > cfg.bmax[0] || maxZ < cfg.bmin[2] || minZ > cfg.bmax[2])
      continue;
    const Vec3 a(v[0], v[1], v[2]), b(v[3], v[4], v[5]), c(v[6], v[7], v[8]);
    const Vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    // Faces looking down only repeat what the sides and tops of a solid already block, and
    // cost as much to rasterise as the floor itself.
    if (len > 1e-12f && n.y < -0.01f * len) continue;
    const int area = triAreas[static_cast<size_t>(t)];
    unsigned char ra = RC_NULL_AREA;
    // At 45 degrees the normal's y must exceed about 0.707. Triangles with no area have no usable
    // normal and stay blockers.
    if (len > 1e-12f && n.y / len > cosSlope && NavAreas::IsWalkable(area))
      ra = static_cast<unsigned char>(area + 1);
    verts.insert(verts.end(), v, v + 9);
    areas.push_back(ra);
    // Walkable needs no repainting, and nearly vertical faces have no footprint to paint.
    if (area != NavAreas::kWalkable && len > 1e-12f && std::fabs(n.y) / len > 0.01f) {
      scratch_->markVerts.insert(scratch_->markVerts.end(), v, v + 9);
      scratch_->markAreas.push_back(
          area == NavAreas::kNotWalkable ? RC_NULL_AREA : static_cast<unsigned char>(area + 1));
    }
  }
  // Volumes alone make no tile, since they only paint floor that triangles provide.
  if (areas.empty()) return;

  std::unique_ptr<rcHeightfield, FreeHeightfield> hf(rcAllocHeightfield());
  if (!hf ||
      !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return;
  if (!rcRasterizeTriangles(&ctx, verts.data(), areas.data(), static_cast<int>(areas.size()), *hf,
                            cfg.walkableClimb))
    return;
  // This filter can only add walkable spans while the next two only remove them, so it has to run
  // first.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
  if (s.filterLedges) rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

  std::unique_ptr<rcCompactHeightfield, FreeCompact> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf))
    return;
  hf.reset();
  // Recast hands a low blocker's top the walkable flag of the floor below it (anything
  // within a climb merges), so areas other than Walkable are painted onto the spans under
  // their faces. Before erosion, so agents keep their radius from blocked patches too.
  const std::vector<float>& mv = scratch_->markVerts;
  for (size_t t = 0; t < scratch_->markAreas.size(); ++t) {
    const float* v = &mv[t * 9];
    // Two voxels of slack on either side absorb the rounding of heights to the grid.
    const float lo = std::min({v[1], v[4], v[7]}) - 2 * cfg.ch;
    const float hi = std::max({v[1], v[4], v[7]}) + 2 * cfg.ch;
    rcMarkConvexPolyArea(&ctx, v, 3, lo, hi, scratch_->markAreas[t], *chf);
  }
  // Volumes paint the floor they hold (a doorway) and never block.
  for (const NavGeometry::Volume& vol : geometry_.volumes()) {
    float quad[12];
    for (int i = 0; i < 4; ++i) {
      quad[i * 3] = vol.corners[i].x;
      quad[i * 3 + 1] = vol.minY;
      quad[i * 3 + 2] = vol.corners[i].y;
    }
    // Painted after the triangles, so a volume wins over a face's area where both cover a span.
    rcMarkConvexPolyArea(&ctx, quad, 4, vol.minY - 2 * cfg.ch, vol.maxY + 2 * cfg.ch,
                         vol.area == NavAreas::kNotWalkable
                             ? static_cast<unsigned char>(RC_NULL_AREA)
                             : static_cast<unsigned char>(vol.area + 1),
                         *chf);
  }
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return;
  // Monotone regions: the fastest partition, and the one this Recast keeps areas apart in
  // (its layer partition merges a Jump patch into the floor around it). String pulling
  // hides the long slivers it makes.
  if (!rcBuildRegionsMonotone(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
    return;

  std::unique_ptr<rcContourSet, FreeContours> cset(rcAllocContourSet());
  if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset))
    return;
  // Normal for a tile that holds only blockers or floor too narrow for the agent.
  if (cset->nconts == 0) return;
  std::unique_ptr<rcPolyMesh, FreePolyMesh> pmesh(rcAllocPolyMesh());
  if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return;
  if (pmesh->npolys == 0) return;
  std::unique_ptr<rcPolyMeshDetail, FreeDetail> dmesh(rcAllocPolyMeshDetail());
  // Takes its heights from the compact heightfield, which therefore has to live until this call is
  // done.
  if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist,
                                       cfg.detailSampleMaxError, *dmesh))
    return;
  chf.reset();
  cset.reset();

  // Detour indexes a tile's vertices with 16 bits.
  if (pmesh->nverts >= 0xffff) {
    log::Warning("Navigation bake: tile {},{} has too many vertices and was left out", tx, tz);
    return;
  }
  for (int i = 0; i < pmesh->npolys; ++i) {
    // Undoes the shift by one that kept Walkable apart from Recast's null area. A Door arrives as
    // 4, becomes area 3 and gets flag 8.
    const int area = pmesh->areas[i] - 1;
    pmesh->areas[i] = static_cast<unsigned char>(area);
    pmesh->flags[i] = NavAreas::Flags(area);
  }

  dtNavMeshCreateParams p{};
  p.verts = pmesh->verts;
  p.vertCount = pmesh->nverts;
  p.polys = pmesh->polys;
  p.polyAreas = pmesh->areas;
  p.polyFlags = pmesh->flags;
  p.polyCount = pmesh->npolys;
  p.nvp = pmesh->nvp;
  p.detailMeshes = dmesh->meshes;
  p.detailVerts = dmesh->verts;
  p.detailVertsCount = dmesh->nverts;
  p.detailTris = dmesh->tris;
  p.detailTriCount = dmesh->ntris;
  // These three are in world units, unlike the voxel counts in cfg.
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.agentClimb;
  p.tileX = tx;
  // Detour's tile y runs along world z.
  p.tileY = tz;
  p.tileLayer = 0;
  // The polygon mesh's bounds no longer include the margin, so they match the tile's place in the
  // grid.
  rcVcopy(p.bmin, pmesh->bmin);
  rcVcopy(p.bmax, pmesh->bmax);
  p.cs = cfg.cs;
  p.ch = cfg.ch;
  p.buildBvTree = true;

  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&p, &data, &size)) {
    log::Warning("Navigation bake: Detour refused tile {},{}", tx, tz);
    return;
  }
  // With this flag the mesh frees the data along with the tile, but only once the tile was added;
  // after a failure it is still ours to free.
  if (dtStatusFailed(mesh_->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
    dtFree(data);
    log::Warning("Navigation bake: tile {},{} could not be added", tx, tz);
  }
}

}  // namespace hush
