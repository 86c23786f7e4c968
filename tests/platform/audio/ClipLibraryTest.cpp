// Clips from scene values: presets, WAV files by relative and absolute path, and what a
// missing or broken file does (one warning, no clip).

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/audio/ClipLibrary.h"
#include "platform/audio/WavFile.h"
#include "platform/base/Log.h"

namespace hush {
namespace {

namespace fs = std::filesystem;

class ClipLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) / ("hush-clips-" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "sounds");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A 0.5 s stereo ramp at 8 kHz.
  static AudioClip Ramp() {
    std::vector<float> s(8000);
    for (size_t i = 0; i < s.size(); ++i)
      s[i] = (static_cast<float>(i % 400) / 200.0f - 1.0f) * (i % 2 ? 0.5f : 1.0f);
    return AudioClip("ramp", 8000, 2, std::move(s));
  }

  fs::path dir_;
};

TEST_F(ClipLibraryTest, LoadsWavByRelativeAndAbsolutePathOnce) {
  const AudioClip ramp = Ramp();
  std::string error;
  ASSERT_TRUE(WavFile::Write((dir_ / "sounds/ramp.wav").string(), ramp, error)) << error;

  ClipLibrary lib(dir_.string());
  const ClipRef rel = lib.Get("sounds/ramp.wav");
  ASSERT_TRUE(rel);
  EXPECT_EQ(rel->name(), "ramp");
  EXPECT_EQ(rel->source(), "sounds/ramp.wav");
  EXPECT_EQ(rel->channels(), 2);
  EXPECT_EQ(rel->sampleRate(), 8000);
  EXPECT_FLOAT_EQ(rel->length(), 0.5f);
  ASSERT_EQ(rel->samples().size(), ramp.samples().size());
  for (size_t i = 0; i < ramp.samples().size(); i += 97)
    EXPECT_NEAR(rel->samples()[i], ramp.samples()[i], 1.0f / 16000);

  EXPECT_EQ(lib.Get("sounds/ramp.wav"), rel) << "a second reference shares the clip";
  const ClipRef abs = lib.Get((dir_ / "sounds/ramp.wav").string());
  ASSERT_TRUE(abs);
  EXPECT_EQ(abs->frames(), rel->frames());
}

TEST_F(ClipLibraryTest, MissingOrBrokenFilesWarnOnceAndGiveNoClip) {
  std::ofstream(dir_ / "sounds/broken.wav") << "RIFF this is not audio";
  ClipLibrary lib(dir_.string());
  struct Case {
    const char* value;
    const char* says;
  } cases[] = {
      {"sounds/missing.wav", "not found"},
      {"sounds/broken.wav", "cannot read"},
      {"preset:no_such_preset", "no sound preset"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    LogCapture log;
    EXPECT_EQ(lib.Get(c.value), nullptr);
    EXPECT_EQ(lib.Get(c.value), nullptr);
    ASSERT_EQ(log.lines().size(), 1u) << "one warning, however often the clip is asked for";
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    EXPECT_NE(log.lines()[0].text.find(c.says), std::string::npos) << log.lines()[0].text;
  }
  LogCapture quiet;
  EXPECT_EQ(lib.Get(""), nullptr);
  EXPECT_TRUE(quiet.lines().empty()) << "an empty value is simply no clip";
}

TEST_F(ClipLibraryTest, PresetsComeFromTheSynthesiser) {
  ClipLibrary lib(dir_.string());
  const ClipRef gong = lib.Get("preset:gong");
  ASSERT_TRUE(gong);
  EXPECT_EQ(gong->name(), "gong");
  EXPECT_EQ(gong->source(), "preset:gong");
  EXPECT_EQ(lib.Get("preset:gong"), gong);
}

}  // namespace
}  // namespace hush
