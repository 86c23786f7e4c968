#pragma once
// Objects by tag, so tag lookups cost the number of objects with that tag rather than the
// whole scene. Kept by GameObject itself: on creation (serial number), tag change and
// destruction. Objects are listed in creation order: scene order for a loaded file (parents
// before children, siblings in order), objects kept across loads ahead of the new scene's.
// "Untagged" is not indexed.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>

namespace hush {

class GameObject;

/// The tag every object starts with; not indexed (nearly every object has it).
inline constexpr std::string_view kUntagged = "Untagged";

class TagIndex {
 public:
  /// Objects with one tag, by creation serial.
  using List = std::map<uint64_t, GameObject*>;

  /// The serial the next object gets (increasing, never reused).
  uint64_t NextSerial() { return ++lastSerial_; }
  void Add(std::string_view tag, uint64_t serial, GameObject* o);
  void Remove(std::string_view tag, uint64_t serial);
  /// Every live object carrying `tag`, or null when none does.
  const List* Find(std::string_view tag) const;

 private:
  struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, List, Hash, std::equal_to<>> byTag_;
  uint64_t lastSerial_ = 0;
};

}  // namespace hush
