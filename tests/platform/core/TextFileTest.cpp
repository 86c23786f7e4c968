// Reading content files and JSON from outside: only regular files under the size limit are
// read (a device, a pipe or a folder is refused at once), and JSON nested past the limit is
// refused before it is parsed, naming the line.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/base/JsonParse.h"
#include "platform/base/TextFile.h"

namespace hush {
namespace {

namespace fs = std::filesystem;

TEST(TextFile, ReadsOnlyRegularFilesUnderTheLimit) {
  const fs::path dir = fs::path(::testing::TempDir()) / ("hush-text-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "small.json") << "{\"a\": 1}";
  {
    std::ofstream big(dir / "big.json");
    big << std::string(kMaxTextFileBytes + 1, ' ');
  }
  std::ofstream(dir / "limit.json") << std::string(kMaxTextFileBytes, ' ');
  ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
  const struct {
    fs::path path;
    bool ok;
    const char* says;
  } cases[] = {
      {dir / "small.json", true, ""},
      {dir / "limit.json", true, ""},
      {dir / "big.json", false, "larger than 16 MiB"},
      {dir, false, "a directory, not a file"},
      {dir / "pipe", false, "not a regular file"},
      {"/dev/zero", false, "not a regular file"},
      {dir / "missing.json", false, "No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string());
    std::string text = "untouched", error;
    EXPECT_EQ(ReadTextFile(c.path.string(), text, error), c.ok);
    if (c.ok) {
      EXPECT_EQ(text.size(), fs::file_size(c.path));
    } else {
      EXPECT_EQ(text, "untouched");
      EXPECT_EQ(error, c.says);
    }
  }
  fs::remove_all(dir);
}

TEST(JsonParse, RefusesNestingPastTheLimitBeforeParsing) {
  const auto nested = [](int depth) {
    return std::string(static_cast<size_t>(depth), '[') +
           std::string(static_cast<size_t>(depth), ']');
  };
  const struct {
    std::string text;
    bool ok;
    const char* says;
  } cases[] = {
      {nested(kJsonDepthLimit), true, ""},
      {nested(kJsonDepthLimit + 1), false, "JSON nested deeper than 1024 levels at line 1"},
      {"{\"a\": 1,\n \"b\": " + nested(200000) + "}", false,
       "JSON nested deeper than 1024 levels at line 2"},
      // Brackets inside strings, escaped quotes too, are text and do not count.
      {"[\"" + std::string(5000, '[') + "\\\"" + std::string(5000, '{') + "\"]", true, ""},
      {"{\"a\": }", false, "malformed JSON: parse error at line 1, column 7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    nlohmann::json out;
    std::string error;
    EXPECT_EQ(ParseJsonLimited(c.text, out, error), c.ok) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  nlohmann::json shallow;
  std::string error;
  EXPECT_FALSE(ParseJsonLimited(nested(5), shallow, error, 4)) << "the limit is the caller's";
}

}  // namespace
}  // namespace hush
