/*
 * Builds closed tubes from rings of points and reshapes triangle meshes in place. Lathe and Sweep
 * place the rings and hand them to Loft, which stitches the sides, closes the ends and has Finish
 * settle the winding before normals and bounds are computed. Subdivide and Displace then refine or
 * roughen a mesh and renew its normals and bounds themselves. Texture seams repeat vertices, so
 * WeldIds groups equal positions, and smoothing, displacement, normals and the topology count
 * treat such a group as one point. Nothing is kept between calls: noise depends on the seed and
 * the position alone.
 */
#include "platform/mesh/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>

namespace hush {

namespace {

constexpr float kHalfTurn = 3.14159265358979f;

// Coinciding vertices are found by their exact position: builders copy a seam's or pole's
// position rather than computing it twice, so equal means equal bits.
struct PositionKey {
  std::array<uint32_t, 3> bits;
  bool operator==(const PositionKey&) const = default;
};
struct PositionHash {
  size_t operator()(const PositionKey& k) const {
    return (static_cast<size_t>(k.bits[0]) * 73856093u) ^
           (static_cast<size_t>(k.bits[1]) * 19349663u) ^
           (static_cast<size_t>(k.bits[2]) * 83492791u);
  }
};
// Takes the raw bits of a position as its key. There is no tolerance: two points that differ in
// the last bit stay separate, which would open a crack when they are moved apart.
PositionKey KeyOf(Vec3 p) {
  PositionKey k{};
  for (int i = 0; i < 3; ++i) {
    const float v = p[i] + 0.0f;  // -0 and +0 are one place
    std::memcpy(&k.bits[static_cast<size_t>(i)], &v, sizeof v);
  }
  return k;
}

// One id per distinct position; `count` receives the number of ids.
std::vector<uint32_t> WeldIds(const MeshData& m, uint32_t& count) {
  std::unordered_map<PositionKey, uint32_t, PositionHash> ids;
  std::vector<uint32_t> out(m.positions.size());
  // emplace leaves an existing entry alone and hands back its id, so ids are dense and follow
  // first appearance. Positions P, Q, P give 0, 1, 0 and a count of 2.
  for (size_t i = 0; i < m.positions.size(); ++i)
    out[i] = ids.emplace(KeyOf(m.positions[i]), static_cast<uint32_t>(ids.size())).first->second;
  count = static_cast<uint32_t>(ids.size());
  return out;
}

// The position comes by value, so a caller may pass one computed from m.positions although the
// push can reallocate that array.
uint32_t PushVertex(MeshData& m, Vec3 p, Vec2 uv) {
  m.positions.push_back(p);
  // A placeholder that keeps the arrays equally long; RecalculateNormals overwrites it once the
  // triangles are known.
  m.normals.emplace_back(0, 1, 0);
  m.uvs.push_back(uv);
  return static_cast<uint32_t>(m.positions.size() - 1);
}

// Keeps the given winding. The squared length of the cross product is compared, so 1e-14 drops
// triangles whose doubled area is below 1e-7.
void PushTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
  const Vec3 cr = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
  if (glm::dot(cr, cr) < 1e-14f) return;  // the slivers at a pole
  m.indices.insert(m.indices.end(), {a, b, c});
}

// Loft relies on this twice: to collapse a ring to one point, and later to leave out the cap where
// the sides already meet in that point.
bool IsPole(const std::vector<Vec3>& ring) {
  for (const Vec3& p : ring)
    if (glm::distance(p, ring[0]) > 1e-6f) return false;
  return true;
}

Vec3 Centre(const std::vector<Vec3>& ring) {
  Vec3 c(0);
  for (const Vec3& p : ring) c += p;
  return c / static_cast<float>(ring.size());
}

// Closes an end ring (vertices first..first+n, seam repeated) with a fan; `reverse` for the
// start of the tube, so the fan uses each rim edge against the sides' direction.
void Cap(MeshData& m, const std::vector<Vec3>& ring, uint32_t first, bool reverse) {
  const auto n = static_cast<uint32_t>(ring.size());
  const uint32_t centre = PushVertex(m, Centre(ring), Vec2(0.5f, reverse ? 0.0f : 1.0f));
  // The repeated seam vertex at first + n lets the last step use j + 1 without wrapping.
  for (uint32_t j = 0; j < n; ++j) {
    // The sides run along the first ring's edges from j to j + 1 and along the last ring's from j
    // + 1 to j. The fan has to run the opposite way, or MeasureTopology counts the rim edges as
    // flipped.
    if (reverse)
      PushTriangle(m, centre, first + j + 1, first + j);
    else
      PushTriangle(m, centre, first + j, first + j + 1);
  }
}

// Rings may turn in either sense, so the signed volume decides: a negative one means the triangles
// face inwards, and swapping two indices of each turns them round. This comes before the normals,
// which take their direction from the winding.
void Finish(MeshData& m) {
  if (MeasureTopology(m).volume < 0)
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
      std::swap(m.indices[i + 1], m.indices[i + 2]);
  RecalculateNormals(m);
  m.RecalculateBounds();
}

// Mixes in one coordinate at a time with a shift and multiply between, so exchanging x and y
// changes the result. The arithmetic is unsigned, where overflow wraps, and negative coordinates
// convert by the same rule.
uint32_t Hash(uint32_t seed, int x, int y, int z) {
  uint32_t h = seed * 0x9E3779B9u;
  h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
  h = (h ^ (h >> 13)) * 0xC2B2AE35u;
  h ^= static_cast<uint32_t>(y) * 0x27D4EB2Fu;
  h = (h ^ (h >> 15)) * 0x165667B1u;
  h ^= static_cast<uint32_t>(z) * 0xD3A2646Cu;
  h = (h ^ (h >> 16)) * 0x85EBCA6Bu;
  return h ^ (h >> 13);
}

// Maps the low 24 bits, which a float holds exactly, to -1..1: 0 gives -1, and 16777215 /
// 8388607.5 - 1 gives 1.
float Lattice(uint32_t seed, int x, int y, int z) {
  return static_cast<float>(Hash(seed, x, y, z) & 0xFFFFFFu) / 8388607.5f - 1.0f;
}

}  // namespace

// Rings of unequal size also give an empty mesh, because point j of one ring is joined to point j
// of the next.
MeshData Loft(const std::vector<std::vector<Vec3>>& given) {
  MeshData m;
  if (given.size() < 2 || given[0].size() < 3) return m;
  const size_t n = given[0].size();
  for (const auto& r : given)
    if (r.size() != n) return m;
  // A ring that is nearly a point becomes exactly one, so its triangles meet there.
  std::vector<std::vector<Vec3>> rings = given;
  for (auto& r : rings)
    if (IsPole(r)) std::fill(r.begin(), r.end(), r[0]);
  // v runs with the distance between ring centres.
  std::vector<float> v(rings.size(), 0.0f);
  for (size_t k = 1; k < rings.size(); ++k)
    v[k] = v[k - 1] + glm::distance(Centre(rings[k]), Centre(rings[k - 1]));
  // Keeps the division below finite when all ring centres coincide.
  const float length = std::max(v.back(), 1e-6f);
  const auto stride = static_cast<uint32_t>(n + 1);
  // Rings get n + 1 vertices; j % n copies the first point for the seam, with u = 1 instead of 0,
  // so both weld to one position.
  for (size_t k = 0; k < rings.size(); ++k)
    for (size_t j = 0; j <= n; ++j)
      PushVertex(m, rings[k][j % n],
                 Vec2(static_cast<float>(j) / static_cast<float>(n), v[k] / length));
  for (uint32_t k = 0; k + 1 < rings.size(); ++k)
    for (uint32_t j = 0; j < n; ++j) {
      // With n = 8 the stride is 9, so k = 1, j = 2 gives a = 11, b = 12, d = 20, c = 21. Next to
      // a pole, one of the two triangles has no area and PushTriangle drops it.
      const uint32_t a = k * stride + j, b = a + 1, d = a + stride, c = d + 1;
      PushTriangle(m, a, b, c);
      PushTriangle(m, a, c, d);
    }
  if (!IsPole(rings.front())) Cap(m, rings.front(), 0, true);
  if (!IsPole(rings.back()))
    Cap(m, rings.back(), static_cast<uint32_t>(rings.size() - 1) * stride, false);
  Finish(m);
  return m;
}

// A radius of 0 puts the whole ring on the axis, which Loft recognises as a pole. The seam point
// is left to Loft, so the loop stops before the full turn.
MeshData Lathe(const std::vector<Vec2>& profile, int segments) {
  segments = std::max(segments, 3);
  std::vector<std::vector<Vec3>> rings;
  rings.reserve(profile.size());
  for (const Vec2& p : profile) {
    std::vector<Vec3>& ring = rings.emplace_back();
    for (int j = 0; j < segments; ++j) {
      const float t = 2.0f * kHalfTurn * static_cast<float>(j) / static_cast<float>(segments);
      ring.emplace_back(p.x * std::cos(t), p.y, p.x * std::sin(t));
    }
  }
  return Loft(rings);
}

// A ring with both radii 0 collapses onto its centre and ends the tube in a pole instead of a cap.
MeshData Sweep(const std::vector<SweepRing>& path, int segments, Vec3 up) {
  segments = std::max(segments, 3);
  if (path.size() < 2) return {};
  const size_t count = path.size();
  // The direction from the previous centre to the next, or one-sided at the two ends. Coinciding
  // centres have no direction, so +y stands in.
  auto tangent = [&](size_t i) {
    const Vec3 d = path[std::min(i + 1, count - 1)].centre - path[i > 0 ? i - 1 : 0].centre;
    const float len = glm::length(d);
    return len > 1e-8f ? d / len : Vec3(0, 1, 0);
  };
  Vec3 t = tangent(0);
  Vec3 side = glm::cross(t, up);
  // A path that starts along up leaves the cross product near zero. For a path going up +y with
  // the default up, side becomes (0, 0, -1) and normal (1, 0, 0), so radius.x spreads along z and
  // radius.y along x.
  if (glm::length(side) < 1e-4f) side = glm::cross(t, Vec3(1, 0, 0));
  side = glm::normalize(side);
  std::vector<std::vector<Vec3>> rings;
  for (size_t i = 0; i < count; ++i) {
    const Vec3 ti = tangent(i);
    // Parallel transport: turn the frame by the turn of the tangent.
    const Vec3 axis = glm::cross(t, ti);
    const float s = glm::length(axis);
    // atan2 gives the whole angle from 0 to a half turn. The test skips a straight stretch, and
    // the first ring, where the axis has no length to divide by.
    if (s > 1e-6f) side = glm::angleAxis(std::atan2(s, glm::dot(t, ti)), axis / s) * side;
    // Removes the part of side along the tangent that rounding leaves, so rings stay square to the
    // path.
    side = glm::normalize(side - ti * glm::dot(side, ti));
    t = ti;
    const Vec3 normal = glm::cross(side, ti);
    std::vector<Vec3>& ring = rings.emplace_back();
    for (int j = 0; j < segments; ++j) {
      const float a = 2.0f * kHalfTurn * static_cast<float>(j) / static_cast<float>(segments);
      ring.push_back(path[i].centre + side * (std::cos(a) * path[i].radius.x) +
                     normal * (std::sin(a) * path[i].radius.y));
    }
  }
  return Loft(rings);
}

// Each level splits and then smooths before the next one starts, so later levels work on the
// already rounded shape.
void Subdivide(MeshData& m, int levels, float smoothing) {
  for (int level = 0; level < levels; ++level) {
    // Keyed by vertex index, not position: triangles sharing an edge share its midpoint, while the
    // two sides of a texture seam keep their own midpoints and coordinates.
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> mids;
    auto mid = [&](uint32_t a, uint32_t b) {
      const auto key = std::minmax(a, b);
      if (auto it = mids.find(key); it != mids.end()) return it->second;
      // Sum in index order so the two triangles of a seam get the same position.
      const uint32_t v = PushVertex(m, (m.positions[key.first] + m.positions[key.second]) * 0.5f,
                                    (m.uvs[key.first] + m.uvs[key.second]) * 0.5f);
      mids.emplace(key, v);
      return v;
    };
    std::vector<uint32_t> out;
    out.reserve(m.indices.size() * 4);
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
      const uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
      const uint32_t ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
      // Three corner triangles and the middle one, all in the winding of the original.
      out.insert(out.end(), {a, ab, ca, ab, b, bc, ca, bc, c, ab, bc, ca});
    }
    m.indices = std::move(out);
    if (smoothing <= 0) continue;
    uint32_t count = 0;
    const std::vector<uint32_t> weld = WeldIds(m, count);
    std::vector<Vec3> place(count), sum(count, Vec3(0));
    std::vector<float> n(count, 0.0f);
    for (size_t i = 0; i < m.positions.size(); ++i) place[weld[i]] = m.positions[i];
    // Each undirected edge once per side: a closed mesh counts every edge from both triangles,
    // which weighs all neighbours alike.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
      for (int e = 0; e < 3; ++e) {
        const uint32_t a = weld[m.indices[i + static_cast<size_t>(e)]];
        const uint32_t b = weld[m.indices[i + static_cast<size_t>((e + 1) % 3)]];
        // Sums read the old places throughout; places change only in the loop after this one, so
        // the result does not depend on vertex order.
        sum[a] += place[b];
        n[a] += 1;
        sum[b] += place[a];
        n[b] += 1;
      }
    for (uint32_t w = 0; w < count; ++w)
      if (n[w] > 0) place[w] = glm::mix(place[w], sum[w] / n[w], smoothing);
    for (size_t i = 0; i < m.positions.size(); ++i) m.positions[i] = place[weld[i]];
  }
  RecalculateNormals(m);
  m.RecalculateBounds();
}

// Blends the random values at the eight corners of the unit cell round p. The weight t * t * (3 -
// 2t) is flat at both ends, so cells join without a crease; t = 0.25 weighs 0.156. floor keeps
// negative input right: -0.25 lies in cell -1 at t = 0.75.
float ValueNoise(uint32_t seed, Vec3 p) {
  const Vec3 f = glm::floor(p);
  const Vec3 t = p - f;
  const Vec3 s = t * t * (3.0f - 2.0f * t);
  const int x = static_cast<int>(f.x), y = static_cast<int>(f.y), z = static_cast<int>(f.z);
  auto at = [&](int dx, int dy, int dz) { return Lattice(seed, x + dx, y + dy, z + dz); };
  const float x00 = glm::mix(at(0, 0, 0), at(1, 0, 0), s.x);
  const float x10 = glm::mix(at(0, 1, 0), at(1, 1, 0), s.x);
  const float x01 = glm::mix(at(0, 0, 1), at(1, 0, 1), s.x);
  const float x11 = glm::mix(at(0, 1, 1), at(1, 1, 1), s.x);
  return glm::mix(glm::mix(x00, x10, s.y), glm::mix(x01, x11, s.y), s.z);
}

// Normals are renewed first because the move follows them, and again afterwards because the
// surface has changed. The noise cells are 1 / frequency units wide, and no point moves further
// than the amplitude's size.
void Displace(MeshData& m, uint32_t seed, float amplitude, float frequency) {
  RecalculateNormals(m);
  uint32_t count = 0;
  const std::vector<uint32_t> weld = WeldIds(m, count);
  std::vector<Vec3> moved(count);
  std::vector<bool> done(count, false);
  for (size_t i = 0; i < m.positions.size(); ++i) {
    const uint32_t w = weld[i];
    if (done[w]) continue;
    done[w] = true;
    const Vec3 p = m.positions[i];
    moved[w] = p + m.normals[i] * (amplitude * ValueNoise(seed, p * frequency));
  }
  for (size_t i = 0; i < m.positions.size(); ++i) m.positions[i] = moved[weld[i]];
  RecalculateNormals(m);
  m.RecalculateBounds();
}

void RecalculateNormals(MeshData& m) {
  uint32_t count = 0;
  const std::vector<uint32_t> weld = WeldIds(m, count);
  std::vector<Vec3> sum(count, Vec3(0));
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
    // The cross product's length is twice the area: larger faces weigh more.
    const Vec3 n = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    sum[weld[a]] += n;
    sum[weld[b]] += n;
    sum[weld[c]] += n;
  }
  m.normals.resize(m.positions.size());
  for (size_t i = 0; i < m.positions.size(); ++i) {
    const Vec3 n = sum[weld[i]];
    const float len = glm::length(n);
    // Points without faces, or whose faces cancel out, get +y rather than a division by zero.
    m.normals[i] = len > 1e-12f ? n / len : Vec3(0, 1, 0);
  }
}

MeshTopology MeasureTopology(const MeshData& m) {
  MeshTopology t;
  uint32_t count = 0;
  const std::vector<uint32_t> weld = WeldIds(m, count);
  // Per undirected edge: uses in its (low, high) direction and against it.
  std::unordered_map<uint64_t, std::pair<int, int>> edges;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vec3 p0 = m.positions[m.indices[i]], p1 = m.positions[m.indices[i + 1]],
               p2 = m.positions[m.indices[i + 2]];
    // Signed volume of the tetrahedron from the origin to this triangle. Over a closed mesh the
    // parts outside cancel, so the origin need not lie inside.
    t.volume += glm::dot(p0, glm::cross(p1, p2)) / 6.0f;
    for (int e = 0; e < 3; ++e) {
      const uint32_t a = weld[m.indices[i + static_cast<size_t>(e)]];
      const uint32_t b = weld[m.indices[i + static_cast<size_t>((e + 1) % 3)]];
      // Welding can bring both ends of an edge to one point; such an edge borders nothing and is
      // not counted.
      if (a == b) continue;
      const uint64_t key = (static_cast<uint64_t>(std::min(a, b)) << 32) | std::max(a, b);
      auto& [along, against] = edges[key];
      (a < b ? along : against) += 1;
    }
  }
  // Two neighbours wound alike cross their shared edge in opposite directions, giving one use each
  // way. Two uses the same way give 2 and 0, which counts as flipped.
  for (const auto& [key, uses] : edges) {
    const int total = uses.first + uses.second;
    if (total == 1)
      ++t.openEdges;
    else if (total > 2)
      ++t.crowdedEdges;
    else if (uses.first != 1)
      ++t.flippedEdges;
  }
  return t;
}

// The inverse transpose keeps normals square to the surface under uneven scaling, so the transform
// must be invertible. A mirroring one, such as a scale of (-1, 1, 1), reverses the winding, and
// swapping b and c restores it. part must be a different mesh from into, whose arrays grow during
// the loops.
void AppendMesh(MeshData& into, const MeshData& part, const Mat4& transform) {
  const auto base = static_cast<uint32_t>(into.positions.size());
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  const bool mirrored = glm::determinant(glm::mat3(transform)) < 0;
  for (size_t i = 0; i < part.positions.size(); ++i) {
    into.positions.emplace_back(transform * Vec4(part.positions[i], 1.0f));
    into.normals.push_back(glm::normalize(normalMatrix * part.normals[i]));
    into.uvs.push_back(part.uvs[i]);
  }
  for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
    const uint32_t a = part.indices[i], b = part.indices[i + 1], c = part.indices[i + 2];
    into.indices.insert(into.indices.end(),
                        {base + a, base + (mirrored ? c : b), base + (mirrored ? b : c)});
  }
  into.RecalculateBounds();
}

}  // namespace hush
