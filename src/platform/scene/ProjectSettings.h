#pragma once
// The project-wide tables of content/project.json: layer names, tags and which layer pairs
// do not collide.

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hush {

class ProjectSettings {
 public:
  /// The built-in table, used when no project file exists.
  ProjectSettings();
  /// Reads `path`; false (with the reason in `error`) when it is missing or malformed.
  bool Load(const std::string& path, std::string& error);

  /// Layer number for a name, or -1.
  int LayerIndex(std::string_view name) const;
  /// Name of a layer, empty when unnamed.
  const std::string& LayerName(int layer) const { return layers_[static_cast<size_t>(layer & 31)]; }
  /// Bit mask of the named layers; unknown names are skipped.
  uint32_t LayerMask(std::initializer_list<std::string_view> names) const;
  const std::vector<std::string>& tags() const { return tags_; }
  bool HasTag(std::string_view tag) const;
  /// Pairs of layers whose colliders pass through each other.
  const std::vector<std::pair<int, int>>& ignoredCollisions() const { return ignored_; }

 private:
  std::array<std::string, 32> layers_;
  std::vector<std::string> tags_;
  std::vector<std::pair<int, int>> ignored_;
};

}  // namespace hush
