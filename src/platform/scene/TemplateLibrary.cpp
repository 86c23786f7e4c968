/*
 * Loads template files on demand and keeps two records: parsed documents by name, and names that
 * passed a trial build. Check goes through Find, so a name is validated, read and parsed before
 * anything is built from it. Failures stay in neither record, so a later call tries again.
 */
#include "platform/scene/TemplateLibrary.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "platform/base/JsonParse.h"
#include "platform/base/TextFile.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneBuilder.h"

namespace hush {

TemplateLibrary::TemplateLibrary(Engine& engine) : engine_(engine) {}
TemplateLibrary::~TemplateLibrary() = default;

bool TemplateLibrary::ValidName(const std::string& n) {
  if (n.empty() || n.size() > 128) return false;
  for (char c : n) {
    // isalnum is undefined for negative values, which a plain char above 127 can be; hence the
    // cast.
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '/'))
      return false;
  }
  // Sub-folders are fine; climbing out of content/templates is not.
  return n.find("..") == std::string::npos && n.front() != '/';
}

std::string TemplateLibrary::FileOf(const std::string& name) const {
  return engine_.config().contentDir + "/templates/" + name + ".json";
}

const nlohmann::json* TemplateLibrary::Find(const std::string& name, std::string& error) {
  // Only names that passed ValidName get into docs_, so a hit needs no second check.
  if (auto it = docs_.find(name); it != docs_.end()) return it->second.get();
  if (!ValidName(name)) {
    error = "\"" + name + "\" is not a template name";
    return nullptr;
  }
  const std::string file = FileOf(name);
  std::string text;
  if (!ReadTextFile(file, text)) {
    error = "template \"" + name + "\" not found (" + file + ")";
    return nullptr;
  }
  auto doc = std::make_unique<nlohmann::json>();
  std::string why;
  if (!ParseJsonLimited(text, *doc, why)) {
    error = name + ".json is " + why;
    return nullptr;
  }
  if (!doc->is_object()) {
    error = name + ".json is malformed: expected one object";
    return nullptr;
  }
  // Taken before the move empties doc; the tree stays put on the heap even when docs_ rehashes.
  const nlohmann::json* raw = doc.get();
  docs_[name] = std::move(doc);
  return raw;
}

bool TemplateLibrary::Check(const std::string& name, std::string& error) {
  if (checked_.count(name)) return true;
  if (!Find(name, error)) return false;
  checked_.insert(name);  // before building: a template may name itself
  SceneBuilder builder(engine_, "templates/" + name + ".json");
  if (!builder.BuildTemplate(name, nullptr, false)) {
    // Without this the next call would return true for a template that failed to build.
    checked_.erase(name);
    error = builder.error();
    return false;
  }
  return true;
}

}  // namespace hush
