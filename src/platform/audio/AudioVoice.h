#pragma once
// One sound being played: which clip, how far into it, and the device source that makes it
// audible (if any). Its clock is the game clock, so playback state is the same with or
// without a device.

#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/audio/AudioClip.h"

namespace hush {

class AudioVoice {
 public:
  /// Starts `clip` from its beginning at `volumeScale` (0..1 multiplier of the source volume).
  void Start(ClipRef clip, float volumeScale = 1.0f) {
    clip_ = std::move(clip);
    cursor_ = 0;
    volumeScale_ = volumeScale;
    deviceStarted = false;
  }
  /// Forgets the clip; the device source (if any) must be released by the owner first.
  void Clear() {
    clip_.reset();
    cursor_ = 0;
    deviceStarted = false;
  }
  /// True from Start until the clip ended or Clear.
  bool active() const { return clip_ != nullptr; }
  const ClipRef& clip() const { return clip_; }
  /// Seconds into the clip (clip time: advances by pitch per game second).
  float time() const { return static_cast<float>(cursor_); }
  float volumeScale() const { return volumeScale_; }

  /// Moves on by `dt` seconds of game time at `pitch` (limit: >= 0). A clip that is not
  /// looping ends (the voice goes inactive) once its length has been played.
  void Advance(float dt, float pitch, bool loop) {
    if (!clip_) return;
    const double len = clip_->length();
    cursor_ += static_cast<double>(dt) * static_cast<double>(pitch);
    // Tolerance for accumulated frame times that land a hair short of the end.
    constexpr double kEps = 1e-5;
    if (cursor_ + kEps >= len) {
      if (loop && len > 0) {
        cursor_ = std::fmod(cursor_ + kEps, len);
      } else {
        clip_.reset();
        cursor_ = 0;
      }
    }
  }

  /// Device source id (0: none); managed by the audio system.
  uint32_t deviceSource = 0;
  /// True once the device source was told to play this clip.
  bool deviceStarted = false;

 private:
  ClipRef clip_;
  double cursor_ = 0;
  float volumeScale_ = 1.0f;
};

}  // namespace hush
