#pragma once
// State the field codecs share while reading a scene, writing a dump or copying a tree.

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace hush {

class Engine;
class GameObject;
class Object;
struct TypeInfo;

struct ReadContext {
  Engine* engine = nullptr;
  /// What was wrong with the last value a codec refused (no location: the loader adds it).
  std::string error;
  /// Root that "./" paths start from: the enclosing template's root, else null (scene root).
  GameObject* scopeRoot = nullptr;
  /// Where the value being read sits ("file: object /A/B: field x"), for late errors.
  std::string location;

  /// A reference resolved once the whole tree exists.
  struct Fixup {
    std::string path;
    std::string component;           // type named in the file, may be empty
    const TypeInfo* want = nullptr;  // null: any object
    GameObject* scopeRoot = nullptr;
    void* target = nullptr;  // the Ref field, so re-reading a list can forget it
    std::function<void(Object*)> assign;
    std::string location;
  };
  std::vector<Fixup> fixups;

  void AddFixup(Fixup f) {
    f.scopeRoot = scopeRoot;
    f.location = location;
    fixups.push_back(std::move(f));
  }
  /// Drops fix-ups aimed inside [begin, end): the list they pointed into is being replaced.
  void ForgetFixupsIn(const void* begin, const void* end) {
    std::erase_if(fixups, [&](const Fixup& f) { return f.target >= begin && f.target < end; });
  }
  bool Fail(std::string message) {
    error = std::move(message);
    return false;
  }
};

struct WriteContext {
  Engine* engine = nullptr;
};

struct CopyContext {
  /// Originals to their copies, for every object and component of the copied tree.
  std::unordered_map<const Object*, Object*> remap;
  Object* Map(Object* o) const {
    auto it = remap.find(o);
    return it == remap.end() ? o : it->second;
  }
};

}  // namespace hush
