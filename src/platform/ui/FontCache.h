#pragma once
// SDL_ttf and the fonts opened through it, by name and pixel size. Names: "DejaVuSans",
// "DejaVuSans-Bold", "DejaVuSansMono", "DejaVuSerif" (from Debian's fonts-dejavu-core, found
// through fontconfig) or a path to a .ttf file.

#include <SDL_ttf.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hush {

struct Image;

class FontCache {
 public:
  /// Longest text drawn, bytes of UTF-8; the rest is cut off at a character boundary.
  static constexpr size_t kMaxTextBytes = 8192;
  /// Widest and tallest picture of a text, pixels; lines beyond it are cut off.
  static constexpr int kMaxPixels = 4096;

  FontCache();
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  /// Renders `text` in white at `pixelSize`, wrapped at `wrapWidth` pixels (0: no wrapping),
  /// lines left-aligned. False when the font cannot be opened (logged once per font).
  bool Render(const std::string& font, int pixelSize, const std::string& text, int wrapWidth,
              Image& out);
  /// Splits `text` into the lines Render draws (byte ranges into `text`): at each '\n', and at
  /// spaces (or inside a word too long for a line) to stay within `wrapWidth` pixels, 0 for no
  /// wrapping. Each word is measured once, so the cost grows with the text, not its square.
  bool WrapLines(const std::string& font, int pixelSize, std::string_view text, int wrapWidth,
                 std::vector<std::string_view>& lines);
  /// The file a font name refers to.
  static std::string FontPath(const std::string& name);

 private:
  TTF_Font* Open(const std::string& font, int pixelSize);
  int Width(TTF_Font* f, std::string_view text);
  // Bytes of `text` that fit in `width` pixels: at least one character.
  size_t Fit(TTF_Font* f, std::string_view text, int width);

  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
  std::string scratch_;  // a NUL-terminated copy for SDL_ttf
  bool ready_ = false;
};

}  // namespace hush
