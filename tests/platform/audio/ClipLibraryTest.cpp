// Clips from scene values: presets, WAV files by relative and absolute path, and what a
// missing or broken file does (one warning, no clip).

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// A 44-byte PCM WAV header whose data chunk claims `dataBytes`; the file is made that long as
// a sparse file, so it takes no room on disk.
void WriteSparseWav(const fs::path& p, int rate, int channels, int bits, uint32_t dataBytes) {
  auto le = [](std::string& s, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  std::string h = "RIFF";
  le(h, 36 + dataBytes, 4);
  h += "WAVEfmt ";
  le(h, 16, 4);
  le(h, 1, 2);  // PCM
  le(h, static_cast<uint32_t>(channels), 2);
  le(h, static_cast<uint32_t>(rate), 4);
  le(h, static_cast<uint32_t>(rate * channels * bits / 8), 4);
  le(h, static_cast<uint32_t>(channels * bits / 8), 2);
  le(h, static_cast<uint32_t>(bits), 2);
  h += "data";
  le(h, dataBytes, 4);
  std::ofstream(p, std::ios::binary) << h;
  ASSERT_EQ(::truncate(p.c_str(), static_cast<off_t>(h.size() + dataBytes)), 0);
}

// "fLaC" and a STREAMINFO block (42 bytes) announcing `totalSamples` and no audio frames.
void WriteFlacHeader(const fs::path& p, uint32_t rate, int channels, uint64_t totalSamples) {
  std::string h = "fLaC";
  h += std::string("\x80\x00\x00\x22", 4);  // last metadata block, STREAMINFO, 34 bytes
  h += std::string("\x10\x00\x10\x00", 4);  // block sizes 4096
  h += std::string(6, '\0');                // frame sizes unknown
  const uint64_t packed = (uint64_t{rate} << 44) | (uint64_t(channels - 1) << 41) |
                          (uint64_t{15} << 36) | (totalSamples & 0xfffffffffULL);
  for (int i = 7; i >= 0; --i) h.push_back(static_cast<char>((packed >> (8 * i)) & 0xff));
  h += std::string(16, '\0');  // MD5
  ASSERT_EQ(h.size(), 42u);
  std::ofstream(p, std::ios::binary) << h;
}

TEST_F(ClipLibraryTest, HeadersAskingForHugeClipsAreRefusedBeforeDecoding) {
  // Each would decode to gigabytes if the header were believed.
  WriteFlacHeader(dir_ / "sounds/fast.flac", 655350, 8, 600ull * 655350);        // 12.6 GB
  WriteFlacHeader(dir_ / "sounds/wide.flac", 48000, 8, 600ull * 48000);          // 8 ch ok, mono
  WriteFlacHeader(dir_ / "sounds/long.flac", 8000, 1, 3600ull * 8000);           // an hour
  WriteSparseWav(dir_ / "sounds/sparse.wav", 192000, 2, 16, 599u * 192000 * 4);  // 920 MB
  WriteSparseWav(dir_ / "sounds/many.wav", 8000, 64, 8, 8000u * 64);             // 64 channels
  ClipLibrary lib(dir_.string());
  struct Case {
    const char* value;
    const char* says;
  } cases[] = {
      {"sounds/fast.flac", "sample rate 655350 Hz is above 192000"},
      {"sounds/wide.flac", "no audio data"},  // within every limit, and holds nothing
      {"sounds/long.flac", "longer than 600 s"},
      {"sounds/sparse.wav", "256 MiB decoded"},
      {"sounds/many.wav", "64 channels, more than 8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    LogCapture log;
    EXPECT_EQ(lib.Get(c.value), nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
    EXPECT_NE(log.lines()[0].text.find(c.says), std::string::npos) << log.lines()[0].text;
  }
}

TEST_F(ClipLibraryTest, TheLengthLimitIsExact) {
  // Ten seconds either side of 600 s at 8 kHz mono: the long one is refused, the other loads.
  WriteSparseWav(dir_ / "sounds/tail.wav", 8000, 1, 8, 601u * 8000);
  std::string error;
  EXPECT_EQ(WavFile::Load((dir_ / "sounds/tail.wav").string(), error), nullptr);
  EXPECT_NE(error.find("longer than 600 s"), std::string::npos) << error;
  WriteSparseWav(dir_ / "sounds/ten.wav", 8000, 1, 8, 599u * 8000);
  const auto ok = WavFile::Load((dir_ / "sounds/ten.wav").string(), error);
  ASSERT_TRUE(ok) << error;
  EXPECT_NEAR(ok->length(), 599.0f, 1e-3f);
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
