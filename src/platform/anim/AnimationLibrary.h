#pragma once
// Clips and controllers by name, read once from the content folder:
// animations/<name>.json (clips) and animations/controllers/<name>.json (controllers).

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"

namespace hush {

class AnimationLibrary {
 public:
  /// `contentDir` holds the animations/ folder.
  explicit AnimationLibrary(const std::string& contentDir);

  /// The clip `name`; null with the reason in `error` (missing, malformed, bad name).
  AnimClipRef LoadClip(const std::string& name, std::string& error);
  ControllerRef LoadController(const std::string& name, std::string& error);
  /// Same, logging one warning per name (ever) on failure.
  AnimClipRef Clip(std::string_view name);
  ControllerRef Controller(std::string_view name);

  /// Names are letters, digits, '_' and '-', in folders split by '/'; nothing that could
  /// leave the animations folder.
  static bool ValidName(std::string_view name);
  /// Every clip and controller file present, by name (sorted).
  std::vector<std::string> ClipNames() const;
  std::vector<std::string> ControllerNames() const;

 private:
  template <typename T>
  struct Entry {
    T ref;
    std::string error;
    bool warned = false;
  };
  std::string clipDir_, controllerDir_;
  std::unordered_map<std::string, Entry<AnimClipRef>> clips_;
  std::unordered_map<std::string, Entry<ControllerRef>> controllers_;
};

}  // namespace hush
