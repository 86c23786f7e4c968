#pragma once
// An RGBA8 picture on the CPU, rows from the top. Textures and sprites are made from these.

#include <cstdint>
#include <string>
#include <vector>

namespace hush {

struct Image {
  /// Pixels; 0 for an empty image.
  int width = 0;
  int height = 0;
  /// width * height * 4 bytes, top row first.
  std::vector<uint8_t> rgba;

  void Resize(int w, int h) {
    width = w;
    height = h;
    rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
  }
  uint8_t* pixel(int x, int y) {
    return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                 4];
  }
  const uint8_t* pixel(int x, int y) const {
    return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                 4];
  }
};

/// Reads a picture by its scene-file name: "generated:NAME" (see GeneratedImageNames) or a PNG
/// path relative to `contentDir` (no "..") or absolute. False with `error` on failure.
bool LoadImageByName(const std::string& name, const std::string& contentDir, Image& out,
                     std::string& error);
/// Draws the built-in picture NAME ("white", "checker", "noise", "circle", "ring", "reticle",
/// "concrete", "wood", "stick", "gradient", and the surfaces of platform/render/Surfaces.h);
/// false when NAME is unknown.
bool GenerateImage(const std::string& name, Image& out);
/// Writes `img` as PNG; false when the file cannot be written.
bool WritePng(const std::string& path, const Image& img);

}  // namespace hush
