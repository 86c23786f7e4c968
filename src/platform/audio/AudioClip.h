#pragma once
// PCM sound data, shared read-only between sources: synthesised from a preset or read from a
// WAV file. Samples are interleaved floats in -1..1.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace hush {

class AudioClip {
 public:
  /// `samples` interleaved, `channels` 1 or 2, `sampleRate` in Hz (limit: > 0).
  AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);
  /// Same, from 16-bit integer samples.
  static std::shared_ptr<const AudioClip> FromInt16(std::string name, int sampleRate, int channels,
                                                    const std::vector<int16_t>& samples);

  /// The preset name ("gong") or the file's stem.
  const std::string& name() const { return name_; }
  /// What the clip was loaded from, as written in scene files ("preset:gong", "sounds/x.wav").
  const std::string& source() const { return source_; }
  void SetSource(std::string s) { source_ = std::move(s); }
  /// Frames per second.
  int sampleRate() const { return sampleRate_; }
  /// 1 (mono) or 2 (stereo).
  int channels() const { return channels_; }
  /// Sample frames (samples per channel).
  int64_t frames() const { return static_cast<int64_t>(samples_.size()) / channels_; }
  /// Seconds at pitch 1.
  float length() const { return static_cast<float>(frames()) / static_cast<float>(sampleRate_); }
  /// Interleaved samples, -1..1.
  const std::vector<float>& samples() const { return samples_; }
  /// The samples as 16-bit integers (for the device), clipped to the integer range.
  std::vector<int16_t> ToInt16() const;

 private:
  std::string name_;
  std::string source_;
  int sampleRate_;
  int channels_;
  std::vector<float> samples_;
};

/// How components hold a clip; null means "no clip" (playing it is skipped silently).
using ClipRef = std::shared_ptr<const AudioClip>;

}  // namespace hush

// Scene-file reading of ClipRef fields (declared here so every user of ClipRef has it).
#include "platform/audio/ClipField.h"
