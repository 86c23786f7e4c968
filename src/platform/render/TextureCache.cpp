/*
 * Turns images into GL textures and owns them, so uploads need a current GL context. Named
 * textures load on first request and stay in a map, failures included. Dynamic ones live in a
 * vector where id n is slot n - 1, and released ids are handed out again. Both kinds go through
 * Upload.
 */
#include "platform/render/TextureCache.h"

#include "platform/base/Log.h"
#include "platform/render/Gl.h"

namespace hush {

GpuTexture TextureCache::Upload(const Image& img, bool mipmaps, bool clamp) {
  GpuTexture t;
  t.texture = GlHandle::Create(GlKind::Texture);
  t.width = img.width;
  t.height = img.height;
  glBindTexture(GL_TEXTURE_2D, t.texture.id());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // An empty image passes null, which reserves storage without filling it.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               img.rgba.empty() ? nullptr : img.rgba.data());
  const GLint wrap = clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  if (mipmaps) {
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  } else {
    // GL's default minifying filter expects mipmaps; without this line a texture with a single
    // level would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  }
  return t;
}

const GpuTexture& TextureCache::white() {
  if (!white_.texture) {
    Image img;
    GenerateImage("white", img);
    white_ = Upload(img, false, true);
  }
  return white_;
}

const GpuTexture& TextureCache::Get(std::string_view name) {
  if (name.empty()) return white();
  auto it = named_.find(name);
  // An entry without a texture is a remembered failure.
  if (it != named_.end()) return it->second.texture ? it->second : white();
  Image img;
  std::string error;
  GpuTexture t;
  if (LoadImageByName(std::string(name), contentDir_, img, error)) {
    // Pictures used as sprites and icons must not bleed at their borders.
    const bool sprite = name.find("generated:circle") == 0 || name.find("generated:ring") == 0 ||
                        name.find("generated:reticle") == 0 || name.find("generated:stick") == 0 ||
                        name.find("generated:icon_") == 0;
    // Only names with one of these prefixes clamp; the others repeat, as tiling surfaces need.
    t = Upload(img, true, sprite);
  } else {
    log::Error("Texture: {}; drawn white", error);
  }
  // Stored even when loading failed, so the name is neither tried nor logged again.
  auto [pos, _] = named_.emplace(std::string(name), std::move(t));
  return pos->second.texture ? pos->second : white();
}

// A new or reused id has no texture, so Dynamic returns null until UpdateDynamic fills it.
int TextureCache::CreateDynamic() {
  if (!freeDynamic_.empty()) {
    const int id = freeDynamic_.back();
    freeDynamic_.pop_back();
    return id;
  }
  dynamic_.emplace_back();
  return static_cast<int>(dynamic_.size());
}

void TextureCache::UpdateDynamic(int id, const Image& img) {
  if (id <= 0 || id > static_cast<int>(dynamic_.size())) return;
  GpuTexture& t = dynamic_[static_cast<size_t>(id - 1)];
  // Same size: the existing storage is overwritten instead of being allocated again.
  if (t.texture && t.width == img.width && t.height == img.height) {
    glBindTexture(GL_TEXTURE_2D, t.texture.id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE,
                    img.rgba.data());
    return;
  }
  t = Upload(img, false, true);
}

// The pointer goes into the vector, so a CreateDynamic call that grows it makes the pointer
// invalid.
const GpuTexture* TextureCache::Dynamic(int id) const {
  if (id <= 0 || id > static_cast<int>(dynamic_.size())) return nullptr;
  const GpuTexture& t = dynamic_[static_cast<size_t>(id - 1)];
  return t.texture ? &t : nullptr;
}

void TextureCache::ReleaseDynamic(int id) {
  if (id <= 0 || id > static_cast<int>(dynamic_.size())) return;
  // The slot is emptied but kept, so the other ids still match their positions.
  dynamic_[static_cast<size_t>(id - 1)] = GpuTexture{};
  freeDynamic_.push_back(id);
}

}  // namespace hush
