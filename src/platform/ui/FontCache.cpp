#include "platform/ui/FontCache.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "platform/base/Log.h"
#include "platform/render/Image.h"

namespace hush {

namespace {

// The folder of the DejaVu fonts, with a trailing slash; empty when none is known.
const std::string& DejaVuDir() {
  static const std::string dir = [] {
    std::string found;
    // Asked at run time first: the game may run on another machine than it was built on.
    if (FcInit()) {
      FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:style=Book"));
      if (pattern) {
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcChar8* file = nullptr;
        // Fontconfig always offers some font: only DejaVu's own file counts.
        if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
          const std::filesystem::path p(reinterpret_cast<const char*>(file));
          if (p.filename() == "DejaVuSans.ttf") found = p.parent_path().string();
        }
        if (match) FcPatternDestroy(match);
        FcPatternDestroy(pattern);
      }
    }
    if (found.empty()) found = HUSH_DEJAVU_DIR;
    return found.empty() ? found : found + "/";
  }();
  return dir;
}

}  // namespace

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
  if (name.empty()) return DejaVuDir() + "DejaVuSans.ttf";
  if (name.find('/') != std::string::npos || name.ends_with(".ttf")) return name;
  return DejaVuDir() + name + ".ttf";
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
