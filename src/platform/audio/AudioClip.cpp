/*
 * Stores interleaved float samples and converts them from and to 16-bit integers. The constructor
 * trims the data to whole frames, which frames() and length() rely on.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace hush {

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate),
      channels_(channels),
      samples_(std::move(samples)) {
  assert(sampleRate_ > 0 && "a clip needs a positive sample rate");
  // The count is also a divisor, so it must not be zero; five stereo samples are cut to four, two
  // frames.
  assert((channels_ == 1 || channels_ == 2) && "clips are mono or stereo");
  // A trailing partial frame would make frames() disagree with the data the device gets.
  samples_.resize(samples_.size() - samples_.size() % static_cast<size_t>(channels_));
}

std::shared_ptr<const AudioClip> AudioClip::FromInt16(std::string name, int sampleRate,
                                                      int channels,
                                                      const std::vector<int16_t>& samples) {
  std::vector<float> f(samples.size());
  // Dividing by 32768 maps -32768 to exactly -1 and 32767 to just under 1.
  for (size_t i = 0; i < samples.size(); ++i) f[i] = static_cast<float>(samples[i]) / 32768.0f;
  return std::make_shared<AudioClip>(std::move(name), sampleRate, channels, std::move(f));
}

std::vector<int16_t> AudioClip::ToInt16() const {
  std::vector<int16_t> out(samples_.size());
  for (size_t i = 0; i < samples_.size(); ++i) {
    const float s = std::clamp(samples_[i], -1.0f, 1.0f);
    // The factor is 32767 because 1.0 x 32768 would overflow int16_t; 0.5 gives 16383.5, rounded
    // to 16384.
    out[i] = static_cast<int16_t>(std::lround(s * 32767.0f));
  }
  return out;
}

}  // namespace hush
