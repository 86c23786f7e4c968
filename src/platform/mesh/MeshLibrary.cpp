/*
 * Makes the built-in shapes on request and keeps meshes by name. Round shapes are described as
 * profiles, partly by Hemisphere, and turned into rings by Lathe; flat ones place their vertices
 * directly. Both end in AddTriangle, which takes the facing from the vertex normals, so normals
 * must be right before triangles are added. Get looks among the stored meshes first, then tries
 * the primitives and the figure parts, and stores what it builds so that later calls share it.
 */
#include "platform/mesh/MeshLibrary.h"

#include "platform/mesh/Figures.h"

#include <array>
#include <cmath>

namespace hush {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSegments = 24;  // around the y axis for round primitives

struct ProfilePoint {
  float radius, y;
  Vec2 normal;  // (outward, up) in the profile plane
};

uint32_t AddVertex(MeshData& m, const Vec3& p, const Vec3& n, const Vec2& uv) {
  m.positions.push_back(p);
  m.normals.push_back(n);
  m.uvs.push_back(uv);
  return static_cast<uint32_t>(m.positions.size() - 1);
}

// Adds the triangle wound so that it faces along the vertex normals; drops slivers of zero
// area (the pole rows of round shapes).
void AddTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
  const Vec3 cr = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
  if (glm::dot(cr, cr) < 1e-12f) return;
  // The sum of the three normals tells which side is outside, so callers may list corners in
  // either order. In Plane, a, b, c as listed face -y, and the swap turns them to +y.
  const Vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
  if (glm::dot(cr, n) < 0) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

// Revolves a profile around the y axis: rings of kSegments + 1 vertices (the seam repeats
// so texture coordinates wrap cleanly).
void Lathe(MeshData& m, const ProfilePoint* profile, int count, float vStart, float vEnd) {
  // Rings start after the vertices already in m, so several calls can add parts to one mesh
  // without sharing vertices between them.
  const auto base = static_cast<uint32_t>(m.positions.size());
  for (int k = 0; k < count; ++k) {
    const ProfilePoint& p = profile[k];
    // v advances evenly per profile point, not by length: the straight part of the capsule, with
    // 18 points, takes one step of 1/17.
    const float v =
        count > 1 ? vStart + (vEnd - vStart) * static_cast<float>(k) / static_cast<float>(count - 1)
                  : vStart;
    for (int s = 0; s <= kSegments; ++s) {
      const float t = 2.0f * kPi * static_cast<float>(s) / kSegments;
      const float c = std::cos(t), sn = std::sin(t);
      AddVertex(m, Vec3(p.radius * c, p.y, p.radius * sn),
                glm::normalize(Vec3(p.normal.x * c, p.normal.y, p.normal.x * sn)),
                Vec2(static_cast<float>(s) / kSegments, v));
    }
  }
  const uint32_t ring = kSegments + 1;
  for (int k = 0; k + 1 < count; ++k) {
    for (uint32_t s = 0; s < kSegments; ++s) {
      const uint32_t a = base + static_cast<uint32_t>(k) * ring + s, b = a + 1, d = a + ring,
                     c = d + 1;
      AddTriangle(m, a, b, c);
      AddTriangle(m, a, c, d);
    }
  }
}

// Quarter circle of a hemisphere from its pole to its equator (or back), centred at y0.
void Hemisphere(std::vector<ProfilePoint>& out, float radius, float y0, bool top, int rings) {
  // Both halves run upwards, so appending the bottom and then the top gives one continuous
  // profile. At k = 4 of 8 in the top half the angle is 45 degrees, and a radius of 0.5 gives the
  // point (0.354, y0 + 0.354).
  for (int k = 0; k <= rings; ++k) {
    // Bottom: from the pole (-90 deg) up to the equator; top: from the equator to the pole.
    const float a = top ? (kPi / 2) * static_cast<float>(k) / rings
                        : -kPi / 2 + (kPi / 2) * static_cast<float>(k) / rings;
    out.push_back(
        {radius * std::cos(a), y0 + radius * std::sin(a), Vec2(std::cos(a), std::sin(a))});
  }
}

// Faces have four vertices of their own, 24 in all, because a shared corner could hold just one
// normal and the edges would look rounded.
std::shared_ptr<MeshData> Cube() {
  auto m = std::make_shared<MeshData>();
  const std::array<Vec3, 6> normals = {Vec3(1, 0, 0),  Vec3(-1, 0, 0), Vec3(0, 1, 0),
                                       Vec3(0, -1, 0), Vec3(0, 0, 1),  Vec3(0, 0, -1)};
  for (const Vec3& n : normals) {
    // The cross product with +y vanishes for the top and bottom faces, so these take x as their u
    // direction. For n = (1, 0, 0), u is (0, 0, -1) and v is (0, 1, 0), which keeps the texture
    // upright on the sides.
    const Vec3 u =
        std::abs(n.y) > 0.5f ? Vec3(1, 0, 0) : glm::normalize(glm::cross(Vec3(0, 1, 0), n));
    const Vec3 v = glm::cross(n, u);
    const Vec3 c = n * 0.5f;
    const uint32_t a = AddVertex(*m, c - u * 0.5f - v * 0.5f, n, Vec2(0, 0));
    const uint32_t b = AddVertex(*m, c + u * 0.5f - v * 0.5f, n, Vec2(1, 0));
    const uint32_t cc = AddVertex(*m, c + u * 0.5f + v * 0.5f, n, Vec2(1, 1));
    const uint32_t d = AddVertex(*m, c - u * 0.5f + v * 0.5f, n, Vec2(0, 1));
    AddTriangle(*m, a, b, cc);
    AddTriangle(*m, a, cc, d);
  }
  return m;
}

// A square of 10 by 10 units centred on the origin, in 100 cells with 121 shared vertices. The
// texture spans the whole square once, not once per cell.
std::shared_ptr<MeshData> Plane() {
  auto m = std::make_shared<MeshData>();
  constexpr int kCells = 10;
  for (int j = 0; j <= kCells; ++j) {
    for (int i = 0; i <= kCells; ++i) {
      const float u = static_cast<float>(i) / kCells, v = static_cast<float>(j) / kCells;
      AddVertex(*m, Vec3(u * 10 - 5, 0, v * 10 - 5), Vec3(0, 1, 0), Vec2(u, v));
    }
  }
  constexpr uint32_t row = kCells + 1;
  for (uint32_t j = 0; j < kCells; ++j) {
    for (uint32_t i = 0; i < kCells; ++i) {
      const uint32_t a = j * row + i, b = a + 1, d = a + row, c = d + 1;
      AddTriangle(*m, a, b, c);
      AddTriangle(*m, a, c, d);
    }
  }
  return m;
}

// A unit square with a single face towards -z. The corners as listed face +z, so AddTriangle swaps
// them.
std::shared_ptr<MeshData> Quad() {
  auto m = std::make_shared<MeshData>();
  const Vec3 n(0, 0, -1);
  const uint32_t a = AddVertex(*m, Vec3(-0.5f, -0.5f, 0), n, Vec2(0, 0));
  const uint32_t b = AddVertex(*m, Vec3(0.5f, -0.5f, 0), n, Vec2(1, 0));
  const uint32_t c = AddVertex(*m, Vec3(0.5f, 0.5f, 0), n, Vec2(1, 1));
  const uint32_t d = AddVertex(*m, Vec3(-0.5f, 0.5f, 0), n, Vec2(0, 1));
  AddTriangle(*m, a, b, c);
  AddTriangle(*m, a, c, d);
  return m;
}

// 17 profile points with 25 vertices each make 425 vertices. Of the 16 bands, the two at the poles
// lose half their triangles as slivers, which leaves 720.
std::shared_ptr<MeshData> Sphere() {
  auto m = std::make_shared<MeshData>();
  std::vector<ProfilePoint> p;
  Hemisphere(p, 0.5f, 0, false, 8);
  p.pop_back();  // the top half starts at the same equator
  Hemisphere(p, 0.5f, 0, true, 8);
  Lathe(*m, p.data(), static_cast<int>(p.size()), 0, 1);
  return m;
}

std::shared_ptr<MeshData> Capsule() {
  auto m = std::make_shared<MeshData>();
  std::vector<ProfilePoint> p;
  Hemisphere(p, 0.5f, -0.5f, false, 8);
  Hemisphere(p, 0.5f, 0.5f, true, 8);  // the two equators bound the straight part
  Lathe(*m, p.data(), static_cast<int>(p.size()), 0, 1);
  return m;
}

// Side and caps are separate Lathe calls, so the rim vertices are repeated with different normals
// and the edge stays sharp. Radius 0.5, height 2.
std::shared_ptr<MeshData> Cylinder() {
  auto m = std::make_shared<MeshData>();
  const ProfilePoint side[] = {{0.5f, -1, Vec2(1, 0)}, {0.5f, 1, Vec2(1, 0)}};
  Lathe(*m, side, 2, 0, 1);
  const ProfilePoint bottom[] = {{0, -1, Vec2(0, -1)}, {0.5f, -1, Vec2(0, -1)}};
  Lathe(*m, bottom, 2, 0, 1);
  const ProfilePoint top[] = {{0.5f, 1, Vec2(0, 1)}, {0, 1, Vec2(0, 1)}};
  Lathe(*m, top, 2, 0, 1);
  return m;
}

}  // namespace

// Builds a new mesh on each call, with name and bounds filled in, and gives null for other names.
// Sharing is left to Get.
std::shared_ptr<MeshData> MeshLibrary::BuildPrimitive(std::string_view name) {
  std::shared_ptr<MeshData> m;
  if (name == "cube")
    m = Cube();
  else if (name == "plane")
    m = Plane();
  else if (name == "sphere")
    m = Sphere();
  else if (name == "capsule")
    m = Capsule();
  else if (name == "cylinder")
    m = Cylinder();
  else if (name == "quad")
    m = Quad();
  if (m) {
    m->name = std::string(name);
    m->RecalculateBounds();
  }
  return m;
}

// The names must match those in BuildPrimitive. Figure parts and meshes stored through Add do not
// count as primitives.
bool MeshLibrary::IsPrimitive(std::string_view name) {
  return name == "cube" || name == "plane" || name == "sphere" || name == "capsule" ||
         name == "cylinder" || name == "quad";
}

// A stored mesh wins over a built-in one of the same name. An unknown name gives null and is not
// stored, so a later Add under that name still takes effect.
std::shared_ptr<const MeshData> MeshLibrary::Get(std::string_view name) {
  if (auto it = meshes_.find(name); it != meshes_.end()) return it->second;
  std::shared_ptr<const MeshData> m = BuildPrimitive(name);
  if (!m) m = BuildFigurePart(name);
  if (m) meshes_.emplace(std::string(name), m);
  return m;
}

// Replaces whatever is stored under the name. Holders of the earlier mesh keep it alive through
// their own pointers and do not see the new one until they call Get again.
void MeshLibrary::Add(std::string name, std::shared_ptr<const MeshData> mesh) {
  meshes_[std::move(name)] = std::move(mesh);
}

}  // namespace hush
