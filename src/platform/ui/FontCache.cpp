#include "platform/ui/FontCache.h"

#include <SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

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
#ifndef __EMSCRIPTEN__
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
#endif
    if (found.empty()) found = HUSH_DEJAVU_DIR;
    return found.empty() ? found : found + "/";
  }();
  return dir;
}

// Bytes of the UTF-8 character starting at `s[i]` (1 for a stray byte).
size_t CharBytes(std::string_view s, size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  const size_t n = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc0 ? 2 : 1;
  return std::min(n, s.size() - i);
}

// `s` cut to at most `max` bytes without splitting a character.
std::string_view CutUtf8(std::string_view s, size_t max) {
  if (s.size() <= max) return s;
  size_t end = max;
  while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xc0) == 0x80) --end;
  return s.substr(0, end);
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

TTF_Font* FontCache::Open(const std::string& font, int pixelSize) {
  const auto key = std::make_pair(font, pixelSize);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = nullptr;
  if (ready_) {
    const std::string path = FontPath(font);
    std::error_code ec;
    // A named pipe or a device would block the open or never end.
    if (!std::filesystem::is_regular_file(path, ec)) {
      log::Error("Text: font \"{}\" is not a font file ({}); texts in it are not drawn", font,
                 path);
    } else if (!(f = TTF_OpenFont(path.c_str(), pixelSize))) {
      log::Error("Text: cannot open font \"{}\" ({}); texts in it are not drawn", font,
                 TTF_GetError());
    }
  }
  fonts_.emplace(key, f);
  return f;
}

int FontCache::Width(TTF_Font* f, std::string_view text) {
  if (text.empty()) return 0;
  scratch_.assign(text);
  int w = 0, h = 0;
  return TTF_SizeUTF8(f, scratch_.c_str(), &w, &h) == 0 ? w : 0;
}

size_t FontCache::Fit(TTF_Font* f, std::string_view text, int width) {
  // No glyph is narrower than a pixel, so no more characters than pixels can fit: measuring
  // that much at most keeps a very long word linear.
  scratch_.assign(CutUtf8(text, static_cast<size_t>(width) * 4 + 4));
  int extent = 0, count = 0;
  if (TTF_MeasureUTF8(f, scratch_.c_str(), width, &extent, &count) != 0) count = 0;
  size_t bytes = 0;
  for (int i = 0; i < count && bytes < scratch_.size(); ++i) bytes += CharBytes(scratch_, bytes);
  return bytes > 0 ? bytes : CharBytes(text, 0);
}

bool FontCache::WrapLines(const std::string& font, int pixelSize, std::string_view text,
                          int wrapWidth, std::vector<std::string_view>& lines) {
  lines.clear();
  TTF_Font* f = Open(font, std::clamp(pixelSize, 1, 600));
  if (!f) return false;
  text = CutUtf8(text, kMaxTextBytes);
  // Without wrapping a line still ends at the widest picture drawn.
  const int limit = wrapWidth > 0 ? std::min(wrapWidth, kMaxPixels) : kMaxPixels;
  int space = 0, spaceHeight = 0;
  TTF_SizeUTF8(f, " ", &space, &spaceHeight);
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view para = text.substr(start, end - start);
    start = end + 1;
    if (wrapWidth <= 0) {
      lines.push_back(Width(f, para) <= limit ? para : para.substr(0, Fit(f, para, limit)));
      continue;
    }
    // Greedy: words are added while they fit; a word wider than a line is split.
    const size_t before = lines.size();
    size_t lineBegin = 0, lineEnd = 0;
    int lineWidth = 0;
    bool open = false;
    size_t i = 0;
    while (i < para.size()) {
      if (para[i] == ' ') {
        ++i;
        continue;
      }
      size_t wordEnd = para.find(' ', i);
      if (wordEnd == std::string_view::npos) wordEnd = para.size();
      std::string_view word = para.substr(i, wordEnd - i);
      int w = Width(f, word);
      if (open && lineWidth + space + w <= limit) {
        lineEnd = wordEnd;
        lineWidth += space + w;
        i = wordEnd;
        continue;
      }
      if (open) lines.push_back(para.substr(lineBegin, lineEnd - lineBegin));
      while (w > limit) {
        const size_t n = Fit(f, word, limit);
        lines.push_back(word.substr(0, n));
        word.remove_prefix(n);
        w = Width(f, word);
      }
      lineBegin = static_cast<size_t>(word.data() - para.data());
      lineEnd = wordEnd;
      lineWidth = w;
      open = !word.empty();
      i = wordEnd;
    }
    if (open) {
      lines.push_back(para.substr(lineBegin, lineEnd - lineBegin));
    } else if (lines.size() == before) {
      lines.emplace_back();  // an empty paragraph still takes its line
    }
  }
  return true;
}

bool FontCache::Render(const std::string& font, int pixelSize, const std::string& text,
                       int wrapWidth, Image& out) {
  std::vector<std::string_view> lines;
  if (!WrapLines(font, pixelSize, text, wrapWidth, lines)) return false;
  TTF_Font* f = Open(font, std::clamp(pixelSize, 1, 600));
  const int skip = std::max(1, TTF_FontLineSkip(f));
  const size_t maxLines = static_cast<size_t>(std::max(1, kMaxPixels / skip));
  if (lines.size() > maxLines) lines.resize(maxLines);
  if (text.empty()) {
    out.Resize(1, 1);
    return true;
  }
  // One line at a time: SDL_ttf's own wrapping costs the square of the text's length.
  const SDL_Color white{255, 255, 255, 255};
  std::vector<SDL_Surface*> surfaces(lines.size(), nullptr);
  int width = 1;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    scratch_.assign(lines[i]);
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, scratch_.c_str(), white);
    surfaces[i] = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
    SDL_FreeSurface(s);
    if (surfaces[i]) width = std::max(width, std::min(surfaces[i]->w, kMaxPixels));
  }
  const int height = static_cast<int>(lines.size() - 1) * skip + TTF_FontHeight(f);
  out.Resize(width, std::max(1, height));
  for (size_t i = 0; i < surfaces.size(); ++i) {
    SDL_Surface* s = surfaces[i];
    if (!s) continue;
    const int top = static_cast<int>(i) * skip;
    const int rows = std::min(s->h, out.height - top);
    const size_t bytes = static_cast<size_t>(std::min(s->w, width)) * 4;
    SDL_LockSurface(s);
    for (int y = 0; y < rows; ++y) {
      std::memcpy(out.pixel(0, top + y),
                  static_cast<const uint8_t*>(s->pixels) +
                      static_cast<size_t>(y) * static_cast<size_t>(s->pitch),
                  bytes);
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
  }
  return true;
}

}  // namespace hush
