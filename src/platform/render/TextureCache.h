#pragma once
// GPU textures by scene-file name ("generated:checker", "textures/door.png"), loaded on first
// use, plus dynamic textures the canvas fills (rendered text). A name that cannot be loaded
// is logged once and drawn white.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/GlHandle.h"
#include "platform/render/Image.h"

namespace hush {

struct GpuTexture {
  GlHandle texture;
  /// Pixels.
  int width = 0;
  int height = 0;
};

class TextureCache {
 public:
  explicit TextureCache(std::string contentDir) : contentDir_(std::move(contentDir)) {}

  /// The texture for `name`; empty names and failures give the white texture.
  const GpuTexture& Get(std::string_view name);
  /// A 1x1-ish white texture.
  const GpuTexture& white();
  /// Uploads an image into a new GL texture (repeat wrap, mipmapped when `mipmaps`).
  static GpuTexture Upload(const Image& img, bool mipmaps, bool clamp);

  /// A texture the caller refills; ids start at 1.
  int CreateDynamic();
  void UpdateDynamic(int id, const Image& img);
  /// The dynamic texture `id`, or null when it was released or never made.
  const GpuTexture* Dynamic(int id) const;
  void ReleaseDynamic(int id);

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::string contentDir_;
  std::unordered_map<std::string, GpuTexture, Hash, std::equal_to<>> named_;
  std::vector<GpuTexture> dynamic_;
  std::vector<int> freeDynamic_;
  GpuTexture white_;
};

}  // namespace hush
