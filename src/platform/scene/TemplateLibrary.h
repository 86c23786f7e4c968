#pragma once
// Templates by name (content/templates/<name>.json), read and parsed once per engine and shared
// by the scene loader, TemplateRef fields and Engine::Instantiate(TemplateRef).

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include <nlohmann/json_fwd.hpp>

namespace hush {

class Engine;

class TemplateLibrary {
 public:
  explicit TemplateLibrary(Engine& engine);
  ~TemplateLibrary();

  /// True for a name that stays inside content/templates: letters, digits, '_', '-', '/'
  /// (sub-folders), at most 128 characters, no "..", not starting with '/'.
  static bool ValidName(const std::string& name);
  /// The file a template name reads from.
  std::string FileOf(const std::string& name) const;
  /// The template's parsed tree (one JSON object), or null with `error` set to one line
  /// without a location ("template \"x\" not found (path)", "x.json is malformed JSON: ...").
  const nlohmann::json* Find(const std::string& name, std::string& error);
  /// Builds the template once, not placed in any scene, to prove it loads (its own fields,
  /// components and "./" references; "/" references are checked when it is placed). True when
  /// it did, or is being checked further up (a template that names itself); else `error` holds
  /// the loader's line.
  bool Check(const std::string& name, std::string& error);

 private:
  Engine& engine_;
  std::unordered_map<std::string, std::unique_ptr<nlohmann::json>> docs_;
  std::unordered_set<std::string> checked_;  // built once without error, or being built
};

}  // namespace hush
