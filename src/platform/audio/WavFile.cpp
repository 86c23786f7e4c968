/*
 * Decodes sound files into clips held wholly in memory, and writes clips or raw float samples out
 * as WAV, all through libsndfile. Loading goes from header checks to a block-by-block decode,
 * mixing down where needed, and ends with a clip that takes over the sample buffer. Failures come
 * back as null or false with the reason in the caller's string, which stays untouched on success.
 * The functions share no state, and each handle closes when its function returns.
 */
#include "platform/audio/WavFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <vector>

namespace hush {

namespace {

// Closes the file on every return path.
struct SndFile {
  SNDFILE* f = nullptr;
  ~SndFile() {
    if (f) sf_close(f);
  }
};

}  // namespace

std::shared_ptr<AudioClip> WavFile::Load(const std::string& path, std::string& error) {
  SF_INFO info{};
  SndFile file;
  file.f = sf_open(path.c_str(), SFM_READ, &info);
  if (!file.f) {
    // With no handle to ask, libsndfile reports the error of the last failed open.
    error = sf_strerror(nullptr);
    return nullptr;
  }
  if (info.channels < 1 || info.samplerate < 1 || info.frames < 0) {
    error = "no audio data";
    return nullptr;
  }
  if (info.samplerate > kMaxSampleRate) {
    error = "sample rate " + std::to_string(info.samplerate) + " Hz is above " +
            std::to_string(kMaxSampleRate);
    return nullptr;
  }
  if (info.channels > kMaxChannels) {
    error = std::to_string(info.channels) + " channels, more than " + std::to_string(kMaxChannels);
    return nullptr;
  }
  // The memory limit counts channels as stored after mixing, so a six-channel file is budgeted as
  // mono. At 192 kHz stereo, memory allows 33,554,432 frames, about 175 s, well before the length
  // limit.
  const int channels = info.channels > 2 ? 1 : info.channels;
  // Decoded frames allowed: by the length limit and by memory, whichever is smaller.
  const int64_t maxFrames = std::min<int64_t>(
      static_cast<int64_t>(kMaxSeconds * info.samplerate),
      kMaxDecodedBytes / static_cast<int64_t>(sizeof(float) * static_cast<size_t>(channels)));
  const auto tooLong = [&] {
    error = "longer than " + std::to_string(static_cast<int>(kMaxSeconds)) + " s or " +
            std::to_string(kMaxDecodedBytes >> 20) + " MiB decoded";
    return nullptr;
  };
  if (info.frames > maxFrames) return tooLong();

  std::vector<float> samples;
  // Reserved up to a minute: a header may claim frames the file does not hold.
  samples.reserve(static_cast<size_t>(std::min<int64_t>(info.frames, 60 * info.samplerate)) *
                  static_cast<size_t>(channels));
  // Decoded in blocks: a header that claims less than the file holds cannot run past the limit.
  constexpr sf_count_t kBlock = 4096;
  // Sized by the file's own channel count, because libsndfile fills whole interleaved frames
  // before any mixing.
  std::vector<float> block(static_cast<size_t>(kBlock) * static_cast<size_t>(info.channels));
  int64_t frames = 0;
  for (;;) {
    const sf_count_t got = sf_readf_float(file.f, block.data(), kBlock);
    if (got < 0) {
      error = sf_strerror(file.f);
      return nullptr;
    }
    if (got == 0) break;
    frames += got;
    // Checked before the block is appended, so the stored samples never exceed the limit.
    if (frames > maxFrames) return tooLong();
    const size_t n = static_cast<size_t>(got);
    if (info.channels == channels) {
      samples.insert(
          samples.end(), block.begin(),
          block.begin() + static_cast<std::ptrdiff_t>(n * static_cast<size_t>(channels)));
      continue;
    }
    // Averaging rather than summing keeps the mix within the range of its inputs: six channels at
    // 0.5 sum to 3.0 and give 0.5.
    for (size_t i = 0; i < n; ++i) {
      float s = 0;
      for (int c = 0; c < info.channels; ++c)
        s += block[i * static_cast<size_t>(info.channels) + static_cast<size_t>(c)];
      samples.push_back(s / static_cast<float>(info.channels));
    }
  }
  // Catches a header that claims zero frames, which passes the earlier checks, as well as a file
  // that yields none.
  if (samples.empty()) {
    error = "no audio data";
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>(std::filesystem::path(path).stem().string(),
                                          info.samplerate, channels, std::move(samples));
  clip->SetSource(path);
  return clip;
}

bool WavFile::Write(const std::string& path, const AudioClip& clip, std::string& error) {
  SF_INFO info{};
  info.samplerate = clip.sampleRate();
  info.channels = clip.channels();
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SndFile file;
  file.f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file.f) {
    error = sf_strerror(nullptr);
    return false;
  }
  const sf_count_t frames = clip.frames();
  // The count is in frames, not single samples; a short write counts as failure.
  if (sf_writef_float(file.f, clip.samples().data(), frames) != frames) {
    error = sf_strerror(file.f);
    return false;
  }
  return true;
}

bool WavFile::WriteFloat(const std::string& path, const std::vector<float>& samples, int channels,
                         int sampleRate, std::string& error) {
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  // Tested before the file is opened, so a refused call leaves an existing file alone. The channel
  // test comes first because it guards the modulo. Five samples in two channels are refused; an
  // empty vector passes.
  if (channels <= 0 || samples.size() % static_cast<size_t>(channels) != 0) {
    error = "samples do not fill whole frames";
    return false;
  }
  SndFile file;
  file.f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file.f) {
    error = sf_strerror(nullptr);
    return false;
  }
  const auto frames = static_cast<sf_count_t>(samples.size() / static_cast<size_t>(channels));
  if (sf_writef_float(file.f, samples.data(), frames) != frames) {
    error = sf_strerror(file.f);
    return false;
  }
  return true;
}

}  // namespace hush
