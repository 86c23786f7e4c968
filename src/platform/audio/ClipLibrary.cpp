/*
 * Turns scene-file strings into clips, synthesised or loaded from a file, and caches them by the
 * exact string. Two spellings of one path therefore give two entries. Null results are cached too,
 * so a failed value is neither retried nor warned about again until Clear.
 */
#include "platform/audio/ClipLibrary.h"

#include <filesystem>

#include "platform/audio/SoundPresets.h"
#include "platform/audio/WavFile.h"
#include "platform/base/Log.h"

namespace hush {

namespace {
constexpr std::string_view kPresetPrefix = "preset:";
}

ClipLibrary::ClipLibrary(std::string contentDir) : contentDir_(std::move(contentDir)) {}

ClipRef ClipLibrary::Get(std::string_view value) {
  if (value.empty()) return nullptr;
  std::string key(value);
  auto it = cache_.find(key);
  if (it != cache_.end()) return it->second;
  ClipRef clip = Make(key);
  cache_.emplace(std::move(key), clip);
  return clip;
}

ClipRef ClipLibrary::Make(const std::string& value) {
  if (value.starts_with(kPresetPrefix)) {
    const std::string_view name = std::string_view(value).substr(kPresetPrefix.size());
    // Synthesize sets the clip's source itself, so only the file branch below calls SetSource.
    ClipRef clip = SoundPresets::Synthesize(name);
    if (!clip) log::Warning("Audio: no sound preset \"{}\"; the clip stays empty", name);
    return clip;
  }
  std::filesystem::path p(value);
  if (p.is_relative()) p = std::filesystem::path(contentDir_) / p;
  // With an error_code, a file-system error counts as "not a regular file" instead of throwing.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(p, ec)) {
    log::Warning("Audio: sound file \"{}\" not found; the clip stays empty", p.string());
    return nullptr;
  }
  std::string error;
  std::shared_ptr<AudioClip> clip = WavFile::Load(p.string(), error);
  if (!clip) {
    log::Warning("Audio: cannot read sound file \"{}\": {}; the clip stays empty", p.string(),
                 error);
    return nullptr;
  }
  // Keep the value as written in the scene, so dumps and copies round-trip.
  clip->SetSource(value);
  return clip;
}

}  // namespace hush
