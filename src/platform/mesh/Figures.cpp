/*
 * Builds the body parts of two figures, a ghost and a zombie, as meshes from fixed tables of radii
 * and points. A caller asks for a part by name; the name is looked up in one table, which gives
 * the builder to run. Builders turn profiles, rings or limb points into surfaces through the mesh
 * builder, roughen some of them with noise and join the pieces into one new mesh. Name and bounds
 * are filled in only after the builder returns, so a builder called directly leaves both undone.
 * No mesh is cached or shared between calls.
 */
#include "platform/mesh/Figures.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/mesh/MeshBuilder.h"

namespace hush {

namespace figures {

constexpr float kTau = 6.28318530718f;

Mat4 At(Vec3 p) {
  return glm::translate(Mat4(1), p);
}

// An ellipsoid of radii `r` round `centre`.
MeshData Blob(Vec3 centre, Vec3 r, int segments = 12) {
  // The profile is a half circle from the bottom pole to the top one, which the lathe turns into a
  // unit sphere. With 12 segments there are 6 rows: i = 0 gives (0, -1), i = 3 gives (1, 0), i = 6
  // gives (0, 1). Segments must be at least 2, or rows is 0 and the angle becomes 0 / 0.
  std::vector<Vec2> profile;
  const int rows = segments / 2;
  for (int i = 0; i <= rows; ++i) {
    const float a = kTau * 0.5f * static_cast<float>(i) / static_cast<float>(rows);
    profile.emplace_back(std::sin(a), -std::cos(a));
  }
  MeshData unit = Lathe(profile, segments);
  MeshData out;
  // The scale applies first and the translation second, so the radii stretch the sphere about its
  // own middle and leave `centre` unscaled.
  AppendMesh(out, unit, glm::scale(At(centre), r));
  return out;
}

// A limb through `points` with a radius per point (elliptic by `flat`).
MeshData Limb(const std::vector<Vec3>& points, const std::vector<float>& radii, int segments,
              float flat = 1.0f) {
  std::vector<SweepRing> rings;
  // The loop runs over `points` and reads `radii` at the same index, so `radii` needs at least as
  // many entries.
  for (size_t i = 0; i < points.size(); ++i)
    rings.push_back({points[i], Vec2(radii[i], radii[i] * flat)});
  return Sweep(rings, segments, Vec3(0, 0, 1));
}

std::shared_ptr<MeshData> GhostBody() {
  auto m = std::make_shared<MeshData>();
  // Torso, neck to hips: narrow, the shoulders sharp and high.
  const std::vector<SweepRing> torso = {{Vec3(0, 0.76f, 0), Vec2(0.0f)},
                                        {Vec3(0, 0.74f, 0), Vec2(0.042f, 0.04f)},
                                        {Vec3(0, 0.62f, 0.005f), Vec2(0.05f)},
                                        {Vec3(0, 0.57f, 0), Vec2(0.135f, 0.07f)},
                                        {Vec3(0, 0.45f, 0.01f), Vec2(0.12f, 0.08f)},
                                        {Vec3(0, 0.22f, 0), Vec2(0.09f, 0.065f)},
                                        {Vec3(0, 0.0f, 0), Vec2(0.12f, 0.08f)},
                                        {Vec3(0, -0.06f, 0), Vec2(0.0f)}};
  // The first and last rings have radius zero, which draws the torso to a point at both ends.
  MeshData t = Sweep(torso, 16, Vec3(0, 0, 1));
  Subdivide(t, 1, 0.35f);
  AppendMesh(*m, t, Mat4(1));
  // The bodice and skirt to the knees, hanging from the waist.
  MeshData skirt = Lathe({{0.0f, -0.26f},
                          {0.19f, -0.26f},
                          {0.17f, -0.1f},
                          {0.13f, 0.1f},
                          {0.1f, 0.24f},
                          {0.0f, 0.25f}},
                         20);
  Displace(skirt, 11, 0.012f, 9.0f);
  // Flattening comes after the displacement, so the bumps shrink in z by the same 0.8 as the
  // skirt.
  AppendMesh(*m, skirt, glm::scale(Mat4(1), Vec3(1, 1, 0.8f)));
  // Thin legs to bare feet.
  for (float side : {-1.0f, 1.0f}) {
    // `side` mirrors the leg in x. The last point drops only 0.04 but moves 0.11 towards +z, which
    // bends the end of the limb into a foot.
    const MeshData leg = Limb({Vec3(0.07f * side, -0.1f, 0), Vec3(0.075f * side, -0.55f, 0.01f),
                               Vec3(0.07f * side, -1.0f, -0.01f), Vec3(0.07f * side, -1.04f, 0.1f)},
                              {0.055f, 0.038f, 0.028f, 0.02f}, 10);
    AppendMesh(*m, leg, Mat4(1));
  }
  return m;
}

// The skirt's torn lower half: a hanging tube whose lower rings are ragged in height and
// radius, so its hem is a row of tatters.
std::shared_ptr<MeshData> GhostHem() {
  constexpr int kAround = 40;
  std::vector<std::vector<Vec3>> rings;
  const float rows[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
  for (float row : rows) {
    std::vector<Vec3>& ring = rings.emplace_back();
    for (int j = 0; j < kAround; ++j) {
      const float a = kTau * static_cast<float>(j) / kAround;
      // Tatters: a long tongue every few points, deepest at the hem.
      const float tear = 0.5f + 0.5f * ValueNoise(5, Vec3(static_cast<float>(j) * 0.9f, 0, 0));
      // `row` scales the whole drop, so the top ring stays level at 0 and the raggedness grows
      // downwards. At the hem, a `tear` of 0 gives 0.28 and a `tear` of 1 gives 0.54; even points
      // hang 0.03 lower still. `tear` depends on j alone, so each tongue keeps its column through
      // all the rows.
      const float drop = row * (0.28f + 0.26f * tear * tear) + (j % 2 ? 0.0f : 0.03f * row);
      // At row 0 this is exactly 0.19. With the 0.8 in z below, that matches the lowest ring of
      // the skirt in GhostBody before its displacement, so change both together.
      const float r = 0.19f + 0.05f * row + 0.03f * row * ValueNoise(9, Vec3(a * 3, row * 2, 0));
      ring.emplace_back(r * std::cos(a), -drop, 0.8f * r * std::sin(a));
    }
  }
  // Thin cloth: an inner wall just inside the outer, joined at the ragged hem and the waist.
  std::vector<std::vector<Vec3>> shell;
  // Copied, not moved, because the next loop reads `rings` again.
  for (const auto& r : rings) shell.push_back(r);
  // The inner wall runs in reverse, hem to waist, so that the two hem rings are neighbours in the
  // loft. In forward order the surface would jump from the outer hem back up to the inner waist.
  for (auto it = rings.rbegin(); it != rings.rend(); ++it) {
    std::vector<Vec3> inner;
    for (const Vec3& p : *it) inner.emplace_back(p.x * 0.94f, p.y + 0.004f, p.z * 0.94f);
    shell.push_back(inner);
  }
  return std::make_shared<MeshData>(Loft(shell));
}

std::shared_ptr<MeshData> GhostHead() {
  // A long skull, the chin narrow, in profile (radius, height); the face towards +z.
  MeshData head = Lathe({{0.0f, -0.15f},
                         {0.035f, -0.145f},
                         {0.07f, -0.1f},
                         {0.088f, -0.03f},
                         {0.095f, 0.04f},
                         {0.09f, 0.1f},
                         {0.065f, 0.145f},
                         {0.0f, 0.165f}},
                        18);
  Subdivide(head, 1, 0.3f);
  Displace(head, 21, 0.006f, 14.0f);
  auto m = std::make_shared<MeshData>();
  AppendMesh(*m, head, glm::scale(Mat4(1), Vec3(0.9f, 1, 1)));
  return m;
}

// The eyes use the head's coordinates. They reach z = 0.092, while the head's profile, narrowed in
// x, puts the face at about 0.086 there, so they stand out by only some 0.006. Reshaping the head
// can bury them.
std::shared_ptr<MeshData> GhostEyes() {
  auto m = std::make_shared<MeshData>();
  for (float side : {-1.0f, 1.0f})
    AppendMesh(*m, Blob(Vec3(0.033f * side, 0.02f, 0.072f), Vec3(0.024f, 0.03f, 0.02f)), Mat4(1));
  return m;
}

std::shared_ptr<MeshData> GhostMouth() {
  auto m = std::make_shared<MeshData>();
  // Reaches z = 0.092 where the head's profile is about 0.076 deep, so the mouth too must follow
  // changes to the head.
  AppendMesh(*m, Blob(Vec3(0, -0.075f, 0.07f), Vec3(0.022f, 0.042f, 0.022f)), Mat4(1));
  return m;
}

// Strands from the crown: round the back and sides they fall to the shoulder blades, in front
// they fall over the face and leave a narrow parting through which the face shows.
std::shared_ptr<MeshData> GhostHair() {
  auto m = std::make_shared<MeshData>();
  constexpr int kStrands = 44;
  for (int i = 0; i < kStrands; ++i) {
    // The half step places strands evenly on both sides of straight ahead, at about 4, 12 and 20
    // degrees and so on.
    const float a = kTau * (static_cast<float>(i) + 0.5f) / kStrands;  // 0 = straight ahead
    const float sx = std::sin(a), sz = std::cos(a);
    // 0.3 is the sine of about 17 degrees, so the two strands nearest the middle on each side are
    // dropped and 40 of the 44 remain.
    if (std::abs(sx) < 0.3f && sz > 0) continue;  // the parting
    const float front = sz > 0.3f ? 1.0f : 0.0f;
    const float len =
        0.55f + 0.2f * (0.5f + 0.5f * ValueNoise(3, Vec3(static_cast<float>(i), 0, 0)));
    // Wider than the skull's largest radius of 0.095, so hair hangs clear of it; front strands get
    // 0.015 more, which also clears the eyes and mouth.
    const float reach = 0.105f + 0.015f * front;
    const float sway = 0.03f * ValueNoise(17, Vec3(static_cast<float>(i) * 1.7f, 0, 0));
    // Sway starts at the fourth point and doubles at the tip, so the roots stay on the crown. The
    // six points pair with the six radii below.
    std::vector<Vec3> points = {
        Vec3(0.02f * sx, 0.17f, 0.02f * sz),
        Vec3(0.08f * sx, 0.14f, 0.08f * sz),
        Vec3(reach * sx, 0.04f, reach * sz),
        Vec3((reach + 0.01f) * sx + sway, -0.12f, (reach + 0.01f) * sz),
        Vec3((reach + 0.02f) * sx + sway, -0.12f - len * 0.5f, (reach + 0.01f) * sz - 0.02f),
        Vec3((reach + 0.03f) * sx + 2 * sway, -0.12f - len, (reach + 0.01f) * sz - 0.03f)};
    AppendMesh(*m, Limb(points, {0.03f, 0.035f, 0.03f, 0.028f, 0.02f, 0.004f}, 6, 0.3f), Mat4(1));
  }
  return m;
}

std::shared_ptr<MeshData> GhostArm() {
  auto m = std::make_shared<MeshData>();
  // Shoulder to wrist: bone-thin, the elbow knobbed.
  AppendMesh(*m,
             Limb({Vec3(0, 0.02f, 0), Vec3(0, -0.2f, 0.0f), Vec3(0, -0.38f, -0.01f),
                   Vec3(0, -0.42f, 0.0f), Vec3(0, -0.72f, 0.02f), Vec3(0, -0.76f, 0.02f)},
                  {0.045f, 0.036f, 0.03f, 0.032f, 0.02f, 0.024f}, 10),
             Mat4(1));
  // A narrow palm and long fingers, curled a little.
  AppendMesh(*m,
             Limb({Vec3(0, -0.74f, 0.02f), Vec3(0, -0.8f, 0.025f), Vec3(0, -0.85f, 0.03f)},
                  {0.026f, 0.032f, 0.028f}, 10, 0.4f),
             Mat4(1));
  for (int f = 0; f < 4; ++f) {
    // Gives -0.021, -0.007, 0.007 and 0.021, centred on the palm. The factors 1.2 and 1.35 then
    // fan the fingers outwards, and their roots at y -0.84 sit inside the palm, which ends at
    // -0.85.
    const float x = -0.021f + 0.014f * static_cast<float>(f);
    const float len = f == 0 || f == 3 ? 0.1f : 0.13f;
    AppendMesh(*m,
               Limb({Vec3(x, -0.84f, 0.03f), Vec3(x * 1.2f, -0.84f - len * 0.5f, 0.04f),
                     Vec3(x * 1.35f, -0.84f - len, 0.06f)},
                    {0.007f, 0.006f, 0.002f}, 6),
               Mat4(1));
  }
  // The thumb starts higher on the palm than the fingers and points towards +z.
  AppendMesh(
      *m,
      Limb({Vec3(0.0f, -0.77f, 0.045f), Vec3(0.005f, -0.82f, 0.07f), Vec3(0.005f, -0.86f, 0.08f)},
           {0.008f, 0.007f, 0.002f}, 6),
      Mat4(1));
  return m;
}

// The zombie: heavier, hunched, the surfaces lumpy.
std::shared_ptr<MeshData> ZombieTorso() {
  const std::vector<SweepRing> rings = {{Vec3(0, 0.7f, 0.02f), Vec2(0.0f)},
                                        {Vec3(0, 0.68f, 0.02f), Vec2(0.06f)},
                                        {Vec3(0, 0.6f, 0), Vec2(0.07f)},
                                        {Vec3(0, 0.55f, 0), Vec2(0.24f, 0.13f)},
                                        {Vec3(0, 0.38f, 0.01f), Vec2(0.22f, 0.14f)},
                                        {Vec3(0, 0.12f, 0), Vec2(0.19f, 0.13f)},
                                        {Vec3(0, -0.02f, 0), Vec2(0.2f, 0.13f)},
                                        {Vec3(0, -0.06f, 0), Vec2(0.0f)}};
  MeshData t = Sweep(rings, 16, Vec3(0, 0, 1));
  Subdivide(t, 1, 0.35f);
  // Displacing after the subdivision lets the noise move the added vertices too.
  Displace(t, 31, 0.018f, 8.0f);
  return std::make_shared<MeshData>(std::move(t));
}

std::shared_ptr<MeshData> ZombieHead() {
  MeshData h = Lathe({{0.0f, -0.14f},
                      {0.06f, -0.13f},
                      {0.1f, -0.07f},
                      {0.12f, 0.0f},
                      {0.12f, 0.07f},
                      {0.09f, 0.12f},
                      {0.0f, 0.14f}},
                     16);
  Subdivide(h, 1, 0.3f);
  Displace(h, 41, 0.012f, 10.0f);
  // The jaw is appended after the displacement, so it keeps its smooth shape.
  auto m = std::make_shared<MeshData>(std::move(h));
  // The jaw hangs open.
  AppendMesh(*m, Blob(Vec3(0, -0.12f, 0.04f), Vec3(0.07f, 0.03f, 0.07f)), Mat4(1));
  return m;
}

std::shared_ptr<MeshData> ZombieArm() {
  MeshData a = Limb({Vec3(0, 0.04f, 0), Vec3(0, -0.28f, 0.01f), Vec3(0, -0.32f, 0.01f),
                     Vec3(0, -0.58f, 0.03f), Vec3(0, -0.66f, 0.04f), Vec3(0, -0.7f, 0.04f)},
                    {0.065f, 0.05f, 0.052f, 0.038f, 0.045f, 0.0f}, 10);
  Displace(a, 51, 0.01f, 12.0f);
  return std::make_shared<MeshData>(std::move(a));
}

// Here y = 0 lies at the knee, with the leg reaching from 0.42 to -0.41, whereas ZombieArm has y =
// 0 near the shoulder. Placing the two needs different offsets.
std::shared_ptr<MeshData> ZombieLeg() {
  MeshData l = Limb({Vec3(0, 0.42f, 0), Vec3(0, 0.02f, 0.02f), Vec3(0, -0.02f, 0.02f),
                     Vec3(0, -0.38f, 0), Vec3(0, -0.4f, 0.08f), Vec3(0, -0.41f, 0.14f)},
                    {0.085f, 0.06f, 0.062f, 0.045f, 0.05f, 0.0f}, 10);
  Displace(l, 61, 0.01f, 10.0f);
  return std::make_shared<MeshData>(std::move(l));
}

struct Part {
  const char* name;
  std::shared_ptr<MeshData> (*build)();
};
// Both lookups below read this table, so a new part needs only its builder and an entry here.
// Names must be unique, since the first match wins.
constexpr Part kParts[] = {
    {"ghost_body", GhostBody}, {"ghost_hem", GhostHem},       {"ghost_head", GhostHead},
    {"ghost_eyes", GhostEyes}, {"ghost_mouth", GhostMouth},   {"ghost_hair", GhostHair},
    {"ghost_arm", GhostArm},   {"zombie_torso", ZombieTorso}, {"zombie_head", ZombieHead},
    {"zombie_arm", ZombieArm}, {"zombie_leg", ZombieLeg},
};

}  // namespace figures

// Matches the exact, case-sensitive name and builds a new mesh on every call, so callers wanting
// to reuse one must keep it. Returns null for an unknown name.
std::shared_ptr<MeshData> BuildFigurePart(std::string_view name) {
  for (const figures::Part& p : figures::kParts)
    if (name == p.name) {
      std::shared_ptr<MeshData> m = p.build();
      m->name = std::string(name);
      m->RecalculateBounds();
      return m;
    }
  return nullptr;
}

// True for exactly the names BuildFigurePart accepts, without the cost of building a mesh.
bool IsFigurePart(std::string_view name) {
  for (const figures::Part& p : figures::kParts)
    if (name == p.name) return true;
  return false;
}

}  // namespace hush
