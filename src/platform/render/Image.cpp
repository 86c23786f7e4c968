/*
 * Produces RGBA8 pictures either by drawing them from a built-in name or by decoding a file, and
 * writes them back out as PNG. LoadImageByName sends names with the "generated:" prefix to
 * GenerateImage and treats the rest as file paths. GenerateImage handles its own patterns first,
 * then offers the name to the item icons and last to the surfaces. The patterns are computed from
 * pixel coordinates and fixed seeds, with no state kept between calls.
 */
#include "platform/render/Image.h"

#include "platform/render/ItemIcons.h"
#include "platform/render/Surfaces.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace hush {

namespace {

// Deterministic value noise so generated textures look the same on every run.
uint32_t Hash(uint32_t x, uint32_t y, uint32_t seed) {
  // Unsigned arithmetic wraps by definition, so the result is the same on every platform. The
  // shifts feed the high bits back into the low ones, which Noise01 reads.
  uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// Keeps the low 16 bits and divides by their maximum, so both 0 and 1 can occur.
float Noise01(int x, int y, uint32_t seed) {
  return static_cast<float>(Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed) &
                            0xffff) /
         65535.0f;
}

// Blends the random values at the four surrounding lattice points. `period` must be positive.
float SmoothNoise(float x, float y, int period, uint32_t seed) {
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  auto n = [&](int a, int b) {
    // The second modulo brings negative cells into range: with period 4, cell -1 gives -1, then 3.
    // Cell 4 wraps to 0, which makes opposite edges meet.
    return Noise01(((a % period) + period) % period, ((b % period) + period) % period, seed);
  };
  // Smoothstep weights have zero slope at 0 and 1, so no creases show along the cell borders.
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float top = n(x0, y0) + (n(x0 + 1, y0) - n(x0, y0)) * sx;
  const float bottom = n(x0, y0 + 1) + (n(x0 + 1, y0 + 1) - n(x0, y0 + 1)) * sx;
  return top + (bottom - top) * sy;
}

// Tileable fractal noise in 0..1.
float Fractal(int px, int py, int size, uint32_t seed) {
  float v = 0, amp = 0.5f, total = 0;
  for (int octave = 0; octave < 4; ++octave) {
    // Cell counts are 4, 8, 16 and 32. Each octave passes its own count as the period, so pixel
    // `size` would land on cell 0 again and the sum tiles.
    const int cells = 4 << octave;
    const float s = static_cast<float>(cells) / static_cast<float>(size);
    v += SmoothNoise(static_cast<float>(px) * s, static_cast<float>(py) * s, cells,
                     seed + static_cast<uint32_t>(octave)) *
         amp;
    total += amp;
    amp *= 0.5f;
  }
  // The amplitudes add up to 0.9375, not 1; dividing by their sum restores the full 0..1 range.
  return v / total;
}

// Clamps before converting, because a value outside 0..255 would not fit the byte, and rounds to
// nearest: 0.35 becomes 89.
void Put(Image& img, int x, int y, float r, float g, float b, float a) {
  uint8_t* p = img.pixel(x, y);
  p[0] = static_cast<uint8_t>(std::lround(std::clamp(r, 0.0f, 1.0f) * 255.0f));
  p[1] = static_cast<uint8_t>(std::lround(std::clamp(g, 0.0f, 1.0f) * 255.0f));
  p[2] = static_cast<uint8_t>(std::lround(std::clamp(b, 0.0f, 1.0f) * 255.0f));
  p[3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
}

// Coverage of a disc edge, antialiased over one pixel.
float Edge(float distance, float radius, float pixel) {
  // A distance equal to the radius gives 0.5; half a `pixel` further in gives 1 and half a `pixel`
  // further out gives 0.
  return std::clamp((radius - distance) / pixel + 0.5f, 0.0f, 1.0f);
}

}  // namespace

bool GenerateImage(const std::string& name, Image& img) {
  if (name == "white") {
    img.Resize(4, 4);
    std::fill(img.rgba.begin(), img.rgba.end(), uint8_t{255});
    return true;
  }
  if (name == "checker") {
    img.Resize(64, 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        // Squares are 8 pixels wide: pixel (0, 0) is dark and (8, 0) light. Eight squares per side
        // is an even number, so the pattern repeats without a seam.
        const float v = ((x / 8 + y / 8) & 1) ? 0.85f : 0.35f;
        Put(img, x, y, v, v, v, 1);
      }
    return true;
  }
  if (name == "noise" || name == "concrete" || name == "wood") {
    const int n = 128;
    img.Resize(n, n);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        if (name == "noise") {
          const float v = Noise01(x, y, 7);
          Put(img, x, y, v, v, v, 1);
        } else if (name == "concrete") {
          // Stays within about 0.51..0.94, so Put never clips it. The coarse noise makes blotches
          // and the per-pixel noise a fine grit of at most 0.04 either way.
          const float v = 0.55f + 0.35f * Fractal(x, y, n, 11) + 0.08f * (Noise01(x, y, 3) - 0.5f);
          Put(img, x, y, v, v * 0.98f, v * 0.95f, 1);
        } else {
          // Bands along x, about 10.5 rows apart; the noise shifts the row by up to 10 so that
          // they waver instead of running straight.
          const float grain =
              std::sin((static_cast<float>(y) + 10.0f * Fractal(x, y, n, 5)) * 0.6f) * 0.5f + 0.5f;
          const float v = 0.45f + 0.25f * grain;
          Put(img, x, y, v, v * 0.7f, v * 0.45f, 1);
        }
      }
    return true;
  }
  if (name == "circle" || name == "ring" || name == "reticle" || name == "stick") {
    const int n = 64;
    img.Resize(n, n);
    // With an even size the centre lies between pixels, at 31.5, which keeps the shape symmetric.
    const float c = (n - 1) * 0.5f, px = 1.0f;
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        const float d = std::hypot(static_cast<float>(x) - c, static_cast<float>(y) - c);
        float a = 0;
        if (name == "circle") a = Edge(d, c, px);
        // The outer disc times the inverse of a smaller one leaves a band 6 pixels wide with both
        // edges smoothed.
        if (name == "ring") a = Edge(d, c, px) * (1 - Edge(d, c - 6, px));
        if (name == "reticle")
          a = Edge(d, c * 0.35f, px) + Edge(d, c, px) * (1 - Edge(d, c - 4, px));
        if (name == "stick") a = Edge(d, c, px) * (0.35f + 0.65f * (1 - Edge(d, c - 3, px)));
        // The shape lives in alpha alone. Colour stays white even where alpha is 0, so filtering
        // does not darken the edges.
        Put(img, x, y, 1, 1, 1, std::min(a, 1.0f));
      }
    return true;
  }
  if (name == "gradient") {
    img.Resize(4, 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 4; ++x) {
        // Dividing by 63, the last row's index, makes the top row exactly 1 and the bottom row
        // exactly 0.
        const float v = 1.0f - static_cast<float>(y) / 63.0f;
        Put(img, x, y, v, v, v, 1);
      }
    return true;
  }
  if (GenerateItemIcon(name, img)) return true;
  return GenerateSurface(name, img);
}

bool LoadImageByName(const std::string& name, const std::string& contentDir, Image& out,
                     std::string& error) {
  constexpr std::string_view kGenerated = "generated:";
  if (name.rfind(kGenerated, 0) == 0) {
    if (GenerateImage(name.substr(kGenerated.size()), out)) return true;
    error = "unknown generated picture \"" + name + "\"";
    return false;
  }
  const std::filesystem::path p(name);
  // Compares whole path components, so a file name such as "a..b.png" passes while "a/../b.png" is
  // refused. This applies to absolute paths too.
  for (const auto& part : p) {
    if (part == "..") {
      error = "picture path \"" + name + "\" may not contain \"..\"";
      return false;
    }
  }
  const std::string file = p.is_absolute() ? name : contentDir + "/" + name;
  std::error_code ec;
  // The error_code overload reports a missing or unreadable path as false instead of throwing.
  if (!std::filesystem::is_regular_file(file, ec)) {
    // A named pipe or a device would block the read or never end.
    error = "picture \"" + file + "\" is not a file";
    return false;
  }
  int w = 0, h = 0, channels = 0;
  // The final 4 asks for RGBA whatever the file holds, so the buffer is exactly w * h * 4 bytes,
  // matching `out` after Resize. `channels` receives the file's own count and is not used.
  stbi_uc* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
  if (!data) {
    error = "cannot read picture \"" + file +
            "\": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown error");
    return false;
  }
  out.Resize(w, h);
  std::memcpy(out.rgba.data(), data, out.rgba.size());
  stbi_image_free(data);
  return true;
}

bool WritePng(const std::string& path, const Image& img) {
  if (img.width <= 0 || img.height <= 0) return false;
  // Encoded in memory and written here: stb's own file writer does not check the write, so a
  // full disk would leave a truncated picture reported as written.
  std::string png;
  // The encoder may deliver its output in several pieces, hence append rather than assign.
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<size_t>(size));
  };
  if (stbi_write_png_to_func(append, &png, img.width, img.height, 4, img.rgba.data(),
                             img.width * 4) == 0)
    return false;
  // A full disk shows at the close as well as at the write: both are checked.
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  out.write(png.data(), static_cast<std::streamsize>(png.size()));
  out.close();
  // Stream error flags persist, so a failure in the earlier write still shows here after the
  // close.
  return !out.fail();
}

}  // namespace hush
