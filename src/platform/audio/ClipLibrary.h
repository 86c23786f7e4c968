#pragma once
// Clips by their scene-file value, loaded once: "preset:NAME" (synthesised) or a sound file
// path, relative to the content folder or absolute.

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/audio/AudioClip.h"

namespace hush {

class ClipLibrary {
 public:
  /// `contentDir` is where relative paths start.
  explicit ClipLibrary(std::string contentDir);

  /// The clip for `value`; null (with one warning per value, ever) when it cannot be made.
  ClipRef Get(std::string_view value);
  /// Entries cached, failures included.
  size_t size() const { return cache_.size(); }
  /// Forgets every clip (sources that hold one keep it alive).
  void Clear() { cache_.clear(); }

 private:
  ClipRef Make(const std::string& value);

  std::string contentDir_;
  std::unordered_map<std::string, ClipRef> cache_;
};

}  // namespace hush
