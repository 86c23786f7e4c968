#include "platform/ui/FontCache.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "platform/base/Log.h"
#include "platform/render/Image.h"

namespace hush {

namespace {
constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";
}

FontCache::FontCache() {
  ready_ = TTF_Init() == 0;
  if (!ready_) log::Error("Text: cannot start SDL_ttf: {}", TTF_GetError());
}

FontCache::~FontCache() {
  for (auto& [key, font] : fonts_) {
    if (font) TTF_CloseFont(font);
  }
  fonts_.clear();
  if (ready_) TTF_Quit();
}

std::string FontCache::FontPath(const std::string& name) {
  if (name.empty()) return std::string(kFontDir) + "DejaVuSans.ttf";
  if (name.find('/') != std::string::npos || name.ends_with(".ttf")) return name;
  return std::string(kFontDir) + name + ".ttf";
}

_TTF_Font* FontCache::Open(const std::string& font, int pixelSize) {
  const auto key = std::make_pair(font, pixelSize);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = ready_ ? TTF_OpenFont(FontPath(font).c_str(), pixelSize) : nullptr;
  if (!f && ready_)
    log::Error("Text: cannot open font \"{}\" ({}); texts in it are not drawn", font,
               TTF_GetError());
  fonts_.emplace(key, f);
  return f;
}

bool FontCache::Render(const std::string& font, int pixelSize, const std::string& text,
                       int wrapWidth, Image& out) {
  TTF_Font* f = Open(font, std::clamp(pixelSize, 1, 600));
  if (!f) return false;
  if (text.empty()) {
    out.Resize(1, 1);
    return true;
  }
  const SDL_Color white{255, 255, 255, 255};
  SDL_Surface* s = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white,
                                                                  static_cast<Uint32>(wrapWidth))
                                 : TTF_RenderUTF8_Blended(f, text.c_str(), white);
  if (!s) return false;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(s);
  if (!rgba) return false;
  out.Resize(rgba->w, rgba->h);
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    std::memcpy(&out.rgba[static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4],
                static_cast<const uint8_t*>(rgba->pixels) +
                    static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
                static_cast<size_t>(rgba->w) * 4);
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return true;
}

}  // namespace hush
