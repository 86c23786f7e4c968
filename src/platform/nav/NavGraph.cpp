/*
 * Flattens a Detour mesh into polygon and edge arrays in two passes. The first gives each tile
 * slot its starting polygon index, and the second fills the polygons and their edges, using
 * IndexOf to turn link refs into those indices. Search nodes are numbered last, because a
 * polygon's node count depends on the edges that enter it from anywhere in the mesh. The mesh is
 * held by reference and must outlive the graph.
 */
#include "platform/nav/NavGraph.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <algorithm>

namespace hush {

namespace {
// The portal Detour's queries use between two polygons: the edge of the first link from
// `poly` to `to`, narrowed to the shared part where it crosses a tile border.
bool PortalPoints(const dtMeshTile& tile, const dtPoly& poly, dtPolyRef to, Vec3& left,
                  Vec3& right) {
  const dtLink* link = nullptr;
  for (unsigned l = poly.firstLink; l != DT_NULL_LINK; l = tile.links[l].next) {
    if (tile.links[l].ref == to) {
      link = &tile.links[l];
      break;
    }
  }
  if (!link) return false;
  const float* v0 = &tile.verts[poly.verts[link->edge] * 3];
  const float* v1 =
      &tile.verts[poly.verts[link->edge + 1 < poly.vertCount ? link->edge + 1 : 0] * 3];
  dtVcopy(&left.x, v0);
  dtVcopy(&right.x, v1);
  // Side 0xff marks a link inside the tile, which shares the whole edge. On a border, bmin and
  // bmax are positions along the edge in steps of 1/255: 0 and 51 keep its first fifth.
  if (link->side != 0xff && (link->bmin != 0 || link->bmax != 255)) {
    const float s = 1.0f / 255.0f;
    dtVlerp(&left.x, v0, v1, link->bmin * s);
    dtVlerp(&right.x, v0, v1, link->bmax * s);
  }
  return true;
}
}  // namespace

NavGraph::NavGraph(const dtNavMesh& mesh) : mesh_(mesh) {
  const int maxTiles = mesh.getMaxTiles();
  tileBase_.assign(static_cast<size_t>(std::max(maxTiles, 0)), 0);
  uint32_t count = 0;
  for (int i = 0; i < maxTiles; ++i) {
    tileBase_[static_cast<size_t>(i)] = count;
    const dtMeshTile* tile = mesh.getTile(i);
    if (!tile || !tile->header) continue;
    for (int p = 0; p < tile->header->polyCount; ++p) {
      if (tile->polys[p].getType() != DT_POLYTYPE_GROUND) {
        // Leaves before polys_ is sized, so an unusable graph has no polygons or edges.
        usable_ = false;
        return;
      }
    }
    count += static_cast<uint32_t>(tile->header->polyCount);
  }
  polys_.resize(count);

  for (int i = 0; i < maxTiles; ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (!tile || !tile->header) continue;
    const dtPolyRef base = mesh.getPolyRefBase(tile);
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      Poly& out = polys_[tileBase_[static_cast<size_t>(i)] + static_cast<uint32_t>(p)];
      out.ref = base | static_cast<dtPolyRef>(p);
      out.flags = poly.flags;
      out.area = poly.getArea();
      out.firstEdge = static_cast<uint32_t>(edges_.size());
      for (unsigned l = poly.firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
        const dtLink& link = tile->links[l];
        if (!link.ref) continue;
        const int to = IndexOf(link.ref);
        if (to < 0) continue;
        Edge e;
        e.to = static_cast<uint32_t>(to);
        // Detour numbers tile sides 0 to 7; halving gives states 0 to 3, so side 4 becomes state
        // 2. Links within a tile use state 0.
        e.state = link.side != 0xff ? static_cast<uint8_t>(link.side >> 1) : 0;
        if (!PortalPoints(*tile, poly, link.ref, e.left, e.right)) continue;
        e.mid = Vec3((e.left.x + e.right.x) * 0.5f, (e.left.y + e.right.y) * 0.5f,
                     (e.left.z + e.right.z) * 0.5f);
        edges_.push_back(e);
      }
      out.edgeCount = static_cast<uint16_t>(edges_.size() - out.firstEdge);
    }
  }
  // The highest state entered sets the count: a polygon reached with states 0 and 2 gets three
  // nodes, so firstNode + state stays within its own range.
  for (const Edge& e : edges_)
    polys_[e.to].nodeStates = std::max<uint8_t>(polys_[e.to].nodeStates, e.state + 1);
  for (Poly& p : polys_) {
    p.firstNode = nodeCount_;
    nodeCount_ += p.nodeStates;
  }
}

int NavGraph::IndexOf(uint32_t ref) const {
  unsigned salt = 0, it = 0, ip = 0;
  mesh_.decodePolyId(ref, salt, it, ip);
  if (it >= tileBase_.size()) return -1;
  const dtMeshTile* tile = mesh_.getTile(static_cast<int>(it));
  // The salt differs once a slot's tile has been replaced, which rejects refs kept from the old
  // tile.
  if (!tile || !tile->header || tile->salt != salt ||
      ip >= static_cast<unsigned>(tile->header->polyCount))
    return -1;
  return static_cast<int>(tileBase_[it] + ip);
}

const NavGraph::Edge* NavGraph::FindEdge(uint32_t from, uint32_t to) const {
  const Poly& p = polys_[from];
  for (uint32_t e = p.firstEdge; e < p.firstEdge + p.edgeCount; ++e)
    if (edges_[e].to == to) return &edges_[e];
  return nullptr;
}

}  // namespace hush
