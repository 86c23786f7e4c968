/*
 * Draws a named surface as a 256 x 256 RGBA picture: its colours, or a normal map taken from its
 * heights. GenerateSurface splits the name into kind, suffix and seed, finds the kind in kKinds
 * and runs that function at each texel centre into a buffer. A second pass turns the buffer into
 * bytes, so the colours and the normal map of one kind and seed line up. The kinds are built on
 * hashed lattice noise and keep no state, so a name draws the same picture each time.
 */
#include "platform/render/Surfaces.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "platform/base/Math.h"

namespace hush {

namespace surfaces {

constexpr int kSize = 256;

// Each input has its own multiplier, so swapped coordinates hash differently; unsigned overflow
// just wraps. The right shifts carry high bits down into the low 16 that Cell keeps.
uint32_t Mix(uint32_t x, uint32_t y, uint32_t seed) {
  uint32_t h = x * 0x8DA6B343u ^ y * 0xD8163841u ^ seed * 0xCB1AB31Fu;
  h = (h ^ (h >> 15)) * 0x2C1B3C6Du;
  h = (h ^ (h >> 12)) * 0x297A2D39u;
  return h ^ (h >> 15);
}

float Cell(int x, int y, uint32_t seed) {
  return static_cast<float>(Mix(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed) &
                            0xFFFFu) /
         65535.0f;
}

// Smooth noise on a grid of `cells` per picture side, wrapping at the picture's edge.
float Smooth(float u, float v, int cells, uint32_t seed) {
  const float x = u * static_cast<float>(cells), y = v * static_cast<float>(cells);
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  // The double remainder handles negative indices: with 4 cells, -1 becomes 3. Index `cells`
  // becomes 0, so the last cell blends into the first column and the noise tiles.
  auto at = [&](int a, int b) {
    return Cell(((a % cells) + cells) % cells, ((b % cells) + cells) % cells, seed);
  };
  // These weights have zero slope at both ends, which hides the cell borders; fx = 0.25 gives
  // 0.15625.
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return top + (bottom - top) * sy;
}

// Fractal noise 0..1 from `cells` cells upwards, tiling.
float Fbm(float u, float v, int cells, uint32_t seed, int octaves = 4) {
  // Each octave doubles the cells and halves the weight. Four weights add up to 0.9375, and
  // dividing by that total restores the 0..1 range. `octaves` must be at least 1, or the total is
  // zero.
  float sum = 0, amp = 0.5f, total = 0;
  for (int o = 0; o < octaves; ++o) {
    sum += Smooth(u, v, cells << o, seed + static_cast<uint32_t>(o) * 101u) * amp;
    total += amp;
    amp *= 0.5f;
  }
  return sum / total;
}

float Saturate(float x) {
  return std::clamp(x, 0.0f, 1.0f);
}

// With a > b it falls instead of rising: SmoothStep(1.0, 0.95, 0.97) has t = 0.6 and gives 0.648.
// The two edges must differ.
float SmoothStep(float a, float b, float x) {
  const float t = Saturate((x - a) / (b - a));
  return t * t * (3 - 2 * t);
}

struct Texel {
  float height = 0.5f;  // 0..1, higher is nearer the viewer
  Vec3 colour{0.5f};
};

Vec3 Mul(Vec3 c, float k) {
  return c * k;
}

// Each kind works on u, v in 0..1 and returns the texel.
Texel Wallpaper(float u, float v, uint32_t seed) {
  Texel t;
  // Damask: a diamond lattice of leaf shapes in six columns, stripes between them.
  const float cu = u * 6.0f, cv = v * 8.0f;
  // Both run from -0.5 to 0.5 within a lattice cell, 0 at its middle. The absolute value of fu
  // mirrors the leaf left to right.
  const float fu = cu - std::floor(cu) - 0.5f, fv = cv - std::floor(cv) - 0.5f;
  const float leaf = std::abs(fu) * 1.6f + std::abs(fv) * 1.1f + 0.12f * std::sin(fv * 18.0f);
  const float motif = 1.0f - SmoothStep(0.32f, 0.38f, leaf);
  const float stripe = SmoothStep(0.46f, 0.48f, std::abs(fu));
  const Vec3 ground(0.42f, 0.38f, 0.27f), ink(0.27f, 0.25f, 0.2f);
  Vec3 c = glm::mix(ground, ink, std::max(motif * 0.8f, stripe * 0.6f));
  // Water stains: large soft blotches with a darker rim.
  const float stain = Fbm(u, v, 3, seed + 7u);
  const float blot = SmoothStep(0.58f, 0.66f, stain);
  const float rim = SmoothStep(0.56f, 0.6f, stain) - SmoothStep(0.6f, 0.64f, stain);
  c = Mul(c, 1.0f - 0.35f * blot - 0.25f * rim);
  c = glm::mix(c, c * Vec3(0.9f, 0.85f, 0.65f), blot);
  // Peeling: where the paper is gone the plaster shows, a little lower, with a lifted edge.
  const float peel = Fbm(u, v, 4, seed + 13u) + 0.25f * (1.0f - v);
  // The height term makes paper come off more easily near the top: noise of 0.47 bares the plaster
  // fully at v = 0, but it takes 0.72 at v = 1.
  const float gone = SmoothStep(0.71f, 0.72f, peel);
  const float lip = SmoothStep(0.68f, 0.71f, peel) * (1.0f - gone);
  const Vec3 plaster(0.5f, 0.48f, 0.43f);
  c = glm::mix(c, Mul(plaster, 0.8f + 0.3f * Fbm(u, v, 16, seed)), gone);
  c = Mul(c, 1.0f - 0.25f * lip);
  // Grime gathers towards the floor (v = 1 at the bottom of a wall).
  c = Mul(c, 0.8f + 0.2f * (1.0f - v * v) - 0.1f * Fbm(u, v, 8, seed + 3u));
  t.colour = c;
  t.height = 0.55f + 0.04f * motif - 0.2f * gone + 0.15f * lip + 0.03f * Fbm(u, v, 32, seed);
  // Seams between the strips of paper.
  const float seam = std::abs(u * 2.0f - std::round(u * 2.0f));
  // `seam` is 0 at u = 0, 0.5 and 1, which makes two strips per picture. The groove fades out
  // within 0.005 of u, a little over one texel.
  t.height -= 0.15f * (1.0f - SmoothStep(0.0f, 0.01f, seam));
  return t;
}

Texel Plaster(float u, float v, uint32_t seed) {
  Texel t;
  const float n = Fbm(u, v, 6, seed);
  // Cracks: where a ridged noise comes close to its middle.
  const float r = std::abs(Fbm(u, v, 3, seed + 29u, 3) - 0.5f);
  // The noise crosses 0.5 along thin curves, and only r below 0.006 darkens; r = 0.004 gives half
  // a crack.
  const float crack = 1.0f - SmoothStep(0.002f, 0.006f, r);
  t.colour = Mul(Vec3(0.56f, 0.54f, 0.5f), 0.85f + 0.25f * n - 0.5f * crack);
  t.height = 0.5f + 0.25f * n - 0.3f * crack;
  return t;
}

Texel Floorboards(float u, float v, uint32_t seed) {
  Texel t;
  constexpr int kRows = 8;  // boards across v
  const float row = v * kRows;
  const int board = static_cast<int>(std::floor(row));
  const float across = row - static_cast<float>(board);
  // Each board's joint sits somewhere else along u.
  const float shift = Cell(board, 0, seed);
  const float along = u + shift;
  const float piece = along - std::floor(along);
  // Each board holds two planks, each half a picture long. Steps of 7 keep the numbers of
  // different boards apart, so each plank gets its own tone.
  const int plank = board * 7 + (static_cast<int>(std::floor(along * 2.0f)) & 1);
  const float tone = 0.75f + 0.35f * Cell(plank, 1, seed);
  const float grain =
      0.5f + 0.5f * std::sin((across * 9.0f +
                              6.0f * Fbm(u, v, 4, seed + static_cast<uint32_t>(board), 3)) *
                             6.2831853f);
  const float knot = SmoothStep(0.8f, 0.9f, Fbm(u, v, 8, seed + 5u, 2));
  const float gapV = SmoothStep(0.0f, 0.05f, across) * SmoothStep(1.0f, 0.95f, across);
  const float halves = std::abs(piece * 2.0f - std::round(piece * 2.0f));
  const float gapU = SmoothStep(0.0f, 0.01f, halves);
  // Despite its name, `gap` is 1 on the wood and 0 in the grooves, so it scales both colour and
  // height up from the groove's values.
  const float gap = gapV * gapU;
  Vec3 c = Mul(Vec3(0.42f, 0.29f, 0.18f), tone * (0.8f + 0.25f * grain) * (1.0f - 0.5f * knot));
  // Worn, dusty boards: the middle of each lighter and greyer.
  c = glm::mix(c, Vec3(0.38f, 0.34f, 0.3f), 0.2f * Fbm(u, v, 5, seed + 9u));
  t.colour = Mul(c, 0.15f + 0.85f * gap);
  t.height = 0.35f + 0.5f * gap + 0.05f * grain - 0.05f * knot;
  return t;
}

Texel Tiles(float u, float v, uint32_t seed) {
  Texel t;
  constexpr int kTiles = 8;
  const float x = u * kTiles, y = v * kTiles;
  const int tx = static_cast<int>(std::floor(x)), ty = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(tx), fy = y - static_cast<float>(ty);
  const float edge = std::min(std::min(fx, 1.0f - fx), std::min(fy, 1.0f - fy));
  const float tile = SmoothStep(0.02f, 0.05f, edge);
  // One number per tile, 0 to 63, gives the whole tile a single shade; the same value later picks
  // the cracked ones.
  const float vary = Cell(tx + kTiles * ty, 2, seed);
  const float dirt = Fbm(u, v, 8, seed + 4u);
  const Vec3 glaze = Mul(Vec3(0.62f, 0.64f, 0.6f), 0.85f + 0.2f * vary - 0.3f * dirt);
  const Vec3 grout = Mul(Vec3(0.22f, 0.2f, 0.17f), 0.7f + 0.4f * dirt);
  t.colour = glm::mix(grout, glaze, tile);
  // A few cracked tiles.
  if (vary > 0.9f) t.colour = Mul(t.colour, 0.85f);
  t.height = 0.3f + 0.6f * tile + 0.02f * dirt;
  return t;
}

Texel PanelDoor(float u, float v, uint32_t seed) {
  Texel t;
  // Distance in from the leaf's border and into each of the two panels.
  const float stile = 0.14f, rail = 0.1f, middle = 0.48f;
  auto inset = [](float a, float lo, float hi) { return std::min(a - lo, hi - a); };
  const float inU = inset(u, stile, 1.0f - stile);
  const float inTop = std::min(inU, inset(v, rail, middle - rail * 0.5f));
  const float inBottom = std::min(inU, inset(v, middle + rail * 0.5f, 1.0f - rail));
  // Each inset is positive inside its panel and negative outside, so the larger one belongs to the
  // nearer panel. At u = 0.5, v = 0.2 the top gives 0.1 and the bottom -0.33, so the texel lies
  // 0.1 inside the top panel.
  const float in = std::max(inTop, inBottom);
  // Raised frame, a bevel down into the panel, a flat sunk field.
  const float sunk = SmoothStep(0.0f, 0.04f, in);
  // A band round the panel's border: it starts 0.01 outside, peaks at the border and is gone 0.04
  // inside.
  const float bevel = SmoothStep(-0.01f, 0.0f, in) - sunk;
  const float grain =
      0.5f + 0.5f * std::sin((u * 14.0f + 5.0f * Fbm(u, v, 3, seed + 2u, 3)) * 6.2831853f);
  Vec3 c = Mul(Vec3(0.33f, 0.24f, 0.16f), 0.8f + 0.25f * grain);
  c = Mul(c, 1.0f - 0.2f * bevel - 0.1f * Fbm(u, v, 6, seed + 8u));
  // Hand grime beside the handle.
  const float grime = SmoothStep(0.2f, 0.0f, std::hypot(u - 0.85f, v - 0.52f));
  t.colour = Mul(c, 1.0f - 0.35f * grime);
  t.height = 0.8f - 0.35f * sunk - 0.15f * bevel + 0.02f * grain;
  return t;
}

Texel Metal(float u, float v, uint32_t seed) {
  Texel t;
  // Streaks along u: noise of v alone, a little of both on top.
  const float brushed = 0.8f * Fbm(0.0f, v, 64, seed, 2) + 0.2f * Fbm(u, v, 32, seed + 1u, 2);
  const float rust = SmoothStep(0.55f, 0.7f, Fbm(u, v, 4, seed + 17u));
  // Rivets in a row along each edge of the sheet.
  const float ru = u * 8.0f - std::floor(u * 8.0f) - 0.5f;
  // Without a floor() here, rv passes 0 just once from each edge, at v = 1/16 and 15/16, so there
  // are two rows of eight rivets and none between.
  const float rv = std::min(v, 1.0f - v) * 8.0f - 0.5f;
  const float rivet = 1.0f - SmoothStep(0.18f, 0.24f, std::hypot(ru, rv));
  Vec3 c = Mul(Vec3(0.42f, 0.43f, 0.45f), 0.8f + 0.3f * brushed);
  c = glm::mix(c, Mul(Vec3(0.36f, 0.18f, 0.08f), 0.7f + 0.5f * Fbm(u, v, 16, seed + 3u)), rust);
  t.colour = Mul(c, 1.0f + 0.2f * rivet);
  t.height = 0.5f + 0.05f * brushed - 0.08f * rust * Fbm(u, v, 32, seed) + 0.35f * rivet;
  return t;
}

Texel RoughConcrete(float u, float v, uint32_t seed) {
  Texel t;
  const float n = Fbm(u, v, 8, seed);
  const float pits = SmoothStep(0.72f, 0.8f, Fbm(u, v, 32, seed + 23u, 2));
  // Water ran down from the top: streaks along v.
  const float streak = Fbm(u, v * 0.1f, 24, seed + 31u, 2) * v;
  // Scaling v by 0.1 stretches the noise into long streaks, and the factor v fades them out
  // towards the top.
  Vec3 c = Mul(Vec3(0.46f, 0.45f, 0.43f), 0.8f + 0.3f * n - 0.4f * pits);
  c = Mul(c, 1.0f - 0.3f * streak);
  t.colour = c;
  t.height = 0.5f + 0.2f * n - 0.35f * pits;
  return t;
}

using Kind = Texel (*)(float, float, uint32_t);
struct Named {
  std::string_view name;
  Kind kind;
};
constexpr Named kKinds[] = {
    {"wallpaper", Wallpaper},          {"plaster", Plaster},
    {"floorboards", Floorboards},      {"tiles", Tiles},
    {"panel_door", PanelDoor},         {"metal", Metal},
    {"rough_concrete", RoughConcrete},
};

// Clamping comes first because colours may exceed 1 and would wrap in the cast. 0.5 becomes 128.
uint8_t Byte(float x) {
  return static_cast<uint8_t>(std::lround(Saturate(x) * 255.0f));
}

}  // namespace surfaces

bool GenerateSurface(std::string_view name, Image& out) {
  using namespace surfaces;
  uint32_t seed = 1;
  if (const size_t hash = name.find('#'); hash != std::string_view::npos) {
    const std::string_view digits = name.substr(hash + 1);
    // The whole rest of the name must be a number that fits: "#", "#3x" and "#-1" all fail.
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), seed);
    if (ec != std::errc() || end != digits.data() + digits.size()) return false;
    name = name.substr(0, hash);
  }
  constexpr std::string_view kNormal = "_normal";
  // Tested after the seed is cut off, so "metal_normal#3" ends in the suffix here and leaves
  // "metal" for the lookup.
  const bool normal =
      name.size() > kNormal.size() && name.substr(name.size() - kNormal.size()) == kNormal;
  if (normal) name = name.substr(0, name.size() - kNormal.size());
  Kind kind = nullptr;
  for (const Named& k : kKinds)
    if (k.name == name) kind = k.kind;
  if (!kind) return false;

  const float step = 1.0f / kSize;
  std::vector<Texel> texels(static_cast<size_t>(kSize) * kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      texels[static_cast<size_t>(y) * kSize + static_cast<size_t>(x)] =
          kind((static_cast<float>(x) + 0.5f) * step, (static_cast<float>(y) + 0.5f) * step, seed);
  // `out` is first touched here, so a rejected name leaves it as it was.
  out.Resize(kSize, kSize);
  // Wraps one step past either edge, -1 to 255 and 256 to 0, so slopes at the border use the
  // opposite side and the normal map tiles.
  auto at = [&](int x, int y) -> const Texel& {
    return texels[static_cast<size_t>((y + kSize) % kSize) * kSize +
                  static_cast<size_t>((x + kSize) % kSize)];
  };
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      uint8_t* p = out.pixel(x, y);
      if (!normal) {
        const Vec3 c = at(x, y).colour;
        p[0] = Byte(c.x);
        p[1] = Byte(c.y);
        p[2] = Byte(c.z);
        p[3] = 255;
        continue;
      }
      // Tangent-space normal from the slopes along u and v (rows run with v).
      constexpr float kDepth = 6.0f;
      // The difference spans both neighbours, and kDepth sets how steep the relief looks. A rise
      // of 0.1 along u gives dx = 0.6 and the bytes 62, 128, 237; a flat spot gives 128, 128, 255.
      const float dx = (at(x + 1, y).height - at(x - 1, y).height) * kDepth;
      const float dy = (at(x, y + 1).height - at(x, y - 1).height) * kDepth;
      const Vec3 n = glm::normalize(Vec3(-dx, -dy, 1.0f));
      p[0] = Byte(n.x * 0.5f + 0.5f);
      p[1] = Byte(n.y * 0.5f + 0.5f);
      p[2] = Byte(n.z * 0.5f + 0.5f);
      p[3] = 255;
    }
  return true;
}

}  // namespace hush
