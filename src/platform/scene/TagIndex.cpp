/*
 * Each tag maps to its objects keyed by serial, so Remove needs the same tag and serial that Add
 * was given.
 */
#include "platform/scene/TagIndex.h"

namespace hush {

void TagIndex::Add(std::string_view tag, uint64_t serial, GameObject* o) {
  auto it = byTag_.find(tag);
  if (it == byTag_.end()) it = byTag_.emplace(std::string(tag), List()).first;
  it->second.emplace(serial, o);
}

void TagIndex::Remove(std::string_view tag, uint64_t serial) {
  auto it = byTag_.find(tag);
  if (it == byTag_.end()) return;
  it->second.erase(serial);
  // Empty lists stay: tags are few and come back.
}

const TagIndex::List* TagIndex::Find(std::string_view tag) const {
  auto it = byTag_.find(tag);
  // A list emptied by Remove reads the same as a tag never added.
  return it == byTag_.end() || it->second.empty() ? nullptr : &it->second;
}

}  // namespace hush
