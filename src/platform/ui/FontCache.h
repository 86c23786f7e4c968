#pragma once
// SDL_ttf and the fonts opened through it, by name and pixel size. Names: "DejaVuSans",
// "DejaVuSans-Bold", "DejaVuSansMono", "DejaVuSerif" (from Debian's fonts-dejavu-core, found
// through fontconfig) or a path to a .ttf file.

#include <map>
#include <string>
#include <utility>

struct _TTF_Font;

namespace hush {

struct Image;

class FontCache {
 public:
  FontCache();
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  /// Renders `text` in white at `pixelSize`, wrapped at `wrapWidth` pixels (0: no wrapping).
  /// False when the font cannot be opened (logged once per font).
  bool Render(const std::string& font, int pixelSize, const std::string& text, int wrapWidth,
              Image& out);
  /// The file a font name refers to.
  static std::string FontPath(const std::string& name);

 private:
  _TTF_Font* Open(const std::string& font, int pixelSize);
  std::map<std::pair<std::string, int>, _TTF_Font*> fonts_;
  bool ready_ = false;
};

}  // namespace hush
