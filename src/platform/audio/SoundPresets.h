#pragma once
// The game's own sounds, synthesised at load from named presets. Deterministic: the same
// name gives the same samples on every run (own noise generator, no time or global state).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace hush {

class SoundPresets {
 public:
  /// Sample rate of every preset, Hz.
  static constexpr int kSampleRate = 22050;
  /// Every preset name, in a fixed order.
  static const std::vector<std::string>& Names();
  /// True for a preset name.
  static bool Has(std::string_view name);
  /// True for presets meant to loop seamlessly (ambience, drones, walking loops).
  static bool IsLoop(std::string_view name);
  /// A fresh mono clip named `name` (source "preset:NAME"), or null for an unknown name.
  static std::shared_ptr<const AudioClip> Synthesize(std::string_view name);
};

}  // namespace hush
