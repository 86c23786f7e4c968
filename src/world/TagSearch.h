#pragma once
// The generator's two tag searches. Both see active objects only and answer "no list" rather
// than an empty one when nothing matches, so callers test for that.

#include <optional>
#include <string_view>
#include <vector>

namespace hush {

class GameObject;

class TagSearch {
 public:
  /// The active direct children of `parent` that carry `tag`, in child order; none: nullopt.
  static std::optional<std::vector<GameObject*>> Children(const GameObject* parent,
                                                          std::string_view tag);
  /// Every active descendant of `parent` (not `parent` itself) that carries `tag`, depth
  /// first; none: nullopt.
  static std::optional<std::vector<GameObject*>> Descendants(const GameObject* parent,
                                                             std::string_view tag);
};

}  // namespace hush
