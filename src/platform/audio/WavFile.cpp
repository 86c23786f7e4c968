#include "platform/audio/WavFile.h"

#include <sndfile.h>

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
    error = sf_strerror(nullptr);
    return nullptr;
  }
  if (info.channels < 1 || info.samplerate < 1 || info.frames < 0) {
    error = "no audio data";
    return nullptr;
  }
  if (static_cast<double>(info.frames) / info.samplerate > kMaxSeconds) {
    error = "longer than " + std::to_string(static_cast<int>(kMaxSeconds)) + " s";
    return nullptr;
  }
  std::vector<float> raw(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
  const sf_count_t got = sf_readf_float(file.f, raw.data(), info.frames);
  if (got < 0) {
    error = sf_strerror(file.f);
    return nullptr;
  }
  raw.resize(static_cast<size_t>(got) * static_cast<size_t>(info.channels));
  if (raw.empty()) {
    error = "no audio data";
    return nullptr;
  }
  int channels = info.channels;
  if (channels > 2) {
    std::vector<float> mono(static_cast<size_t>(got));
    for (size_t i = 0; i < mono.size(); ++i) {
      float s = 0;
      for (int c = 0; c < channels; ++c)
        s += raw[i * static_cast<size_t>(channels) + static_cast<size_t>(c)];
      mono[i] = s / static_cast<float>(channels);
    }
    raw.swap(mono);
    channels = 1;
  }
  auto clip = std::make_shared<AudioClip>(std::filesystem::path(path).stem().string(),
                                          info.samplerate, channels, std::move(raw));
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
  if (sf_writef_float(file.f, clip.samples().data(), frames) != frames) {
    error = sf_strerror(file.f);
    return false;
  }
  return true;
}

}  // namespace hush
