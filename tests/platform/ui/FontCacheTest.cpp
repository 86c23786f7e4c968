// Text wrapping and drawing through SDL_ttf: lines break at newlines and spaces, words too
// long for a line are split, long texts are cut to a size the GPU and memory can hold, and a
// font that is not a file (a named pipe) is refused instead of blocking.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/render/Image.h"
#include "platform/ui/FontCache.h"

namespace hush {
namespace {

std::vector<std::string> Lines(FontCache& fonts, const std::string& text, int wrap) {
  std::vector<std::string_view> lines;
  EXPECT_TRUE(fonts.WrapLines("DejaVuSansMono", 20, text, wrap, lines));
  return {lines.begin(), lines.end()};
}

TEST(FontCache, WrapsAtNewlinesAndSpacesAndSplitsLongWords) {
  FontCache fonts;
  // DejaVu Sans Mono at 20 px: 12 px a character, so 100 px hold 8 characters.
  using L = std::vector<std::string>;
  const struct {
    const char* text;
    int wrap;
    L want;
  } cases[] = {
      {"one two three", 0, L{"one two three"}},
      {"one two three", 100, L{"one two", "three"}},
      {"one\ntwo\n\nthree", 0, L{"one", "two", "", "three"}},
      {"abcdefghijkl mn", 100, L{"abcdefgh", "ijkl mn"}},
      {"", 100, L{""}},
      {"a\n", 100, L{"a", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Lines(fonts, c.text, c.wrap), c.want);
  }
  const auto cut = Lines(fonts, std::string(1000, 'x'), 0);
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(cut[0].size(), static_cast<size_t>(FontCache::kMaxPixels / 12))
      << "an unwrapped line ends at the widest picture";
}

TEST(FontCache, LongTextsAreCutToABoundedPicture) {
  // 80,000 characters: SDL_ttf's own wrapping takes half a minute on these.
  std::string text;
  for (int i = 0; i < 16000; ++i) text += "word ";
  FontCache fonts;
  const struct { int wrap; } cases[] = {{0}, {300}, {1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wrap);
    Image img;
    ASSERT_TRUE(fonts.Render("DejaVuSans", 40, text, c.wrap, img));
    EXPECT_GT(img.width, 1);
    EXPECT_LE(img.width, FontCache::kMaxPixels);
    EXPECT_LE(img.height, FontCache::kMaxPixels + 60);
  }
  std::vector<std::string_view> lines;
  ASSERT_TRUE(fonts.WrapLines("DejaVuSans", 40, text, 300, lines));
  size_t drawn = 0;
  for (const auto l : lines) drawn += l.size() + 1;
  EXPECT_LE(drawn, FontCache::kMaxTextBytes + 1) << "the text is cut before it is wrapped";
}

TEST(FontCache, AFontThatIsNotAFileIsRefusedAtOnce) {
  const std::string fifo =
      ::testing::TempDir() + "/hush-font-" + std::to_string(::getpid()) + ".ttf";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  LogCapture log;
  FontCache fonts;
  Image img;
  EXPECT_FALSE(fonts.Render(fifo, 20, "hello", 0, img));
  EXPECT_FALSE(fonts.Render(fifo, 20, "again", 0, img));
  EXPECT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.Contains("is not a font file")) << "named once";
  std::filesystem::remove(fifo);
}

}  // namespace
}  // namespace hush
