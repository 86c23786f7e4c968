#pragma once
// Reads and writes sound files through libsndfile (WAV and the other formats it knows).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace hush {

class WavFile {
 public:
  /// Longest file accepted, seconds; longer files are refused rather than filling memory.
  static constexpr double kMaxSeconds = 600.0;
  /// Highest sample rate accepted, Hz.
  static constexpr int kMaxSampleRate = 192000;
  /// Most channels accepted (more than two are mixed down to mono).
  static constexpr int kMaxChannels = 8;
  /// Most memory one decoded clip may take, bytes (a 10-minute stereo clip at 48 kHz is 230 MB).
  static constexpr int64_t kMaxDecodedBytes = int64_t{256} << 20;
  /// The clip in `path` (named after the file's stem), or null with the reason in `error`.
  /// More than two channels are mixed down to mono. What the header claims is checked against
  /// the limits above before anything is decoded, and decoding stops at them whatever the
  /// header said.
  static std::shared_ptr<AudioClip> Load(const std::string& path, std::string& error);
  /// Writes `clip` as 16-bit PCM WAV; false with the reason in `error`.
  static bool Write(const std::string& path, const AudioClip& clip, std::string& error);
  /// Writes interleaved `samples` of `channels` channels at `sampleRate` as 32-bit float WAV,
  /// so what went over full scale stays measurable; false with the reason in `error`.
  static bool WriteFloat(const std::string& path, const std::vector<float>& samples, int channels,
                         int sampleRate, std::string& error);
};

}  // namespace hush
