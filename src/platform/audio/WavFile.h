#pragma once
// Reads and writes sound files through libsndfile (WAV and the other formats it knows).

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

namespace hush {

class WavFile {
 public:
  /// Longest file accepted, seconds; longer files are refused rather than filling memory.
  static constexpr double kMaxSeconds = 600.0;
  /// The clip in `path` (named after the file's stem), or null with the reason in `error`.
  /// More than two channels are mixed down to mono.
  static std::shared_ptr<AudioClip> Load(const std::string& path, std::string& error);
  /// Writes `clip` as 16-bit PCM WAV; false with the reason in `error`.
  static bool Write(const std::string& path, const AudioClip& clip, std::string& error);
};

}  // namespace hush
