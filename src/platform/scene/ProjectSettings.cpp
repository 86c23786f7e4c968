/*
 * Builds the tables of layers, tags and non-colliding layer pairs, starting from built-in defaults
 * that a JSON file can extend or override. Load fills a separate instance and replaces this one
 * only after everything has been checked. Layers are read before collision pairs, which are stored
 * as numbers looked up by name.
 */
#include "platform/scene/ProjectSettings.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/base/JsonParse.h"
#include "platform/base/TextFile.h"

namespace hush {

ProjectSettings::ProjectSettings() {
  layers_[0] = "Default";
  layers_[1] = "TransparentFX";
  layers_[2] = "Ignore Raycast";
  layers_[4] = "Water";
  layers_[5] = "UI";
  tags_ = {"Untagged", "MainCamera", "Player", "Respawn", "Finish", "EditorOnly", "GameController"};
}

bool ProjectSettings::Load(const std::string& path, std::string& error) {
  std::string text, why;
  if (!ReadTextFile(path, text, why)) {
    error = path + ": cannot be read: " + why;
    return false;
  }
  nlohmann::json doc;
  if (!ParseJsonLimited(text, doc, why)) {
    error = path + ": " + why;
    return false;
  }
  if (!doc.is_object()) {
    error = path + ": malformed JSON: expected one object";
    return false;
  }
  // Starts from the built-in names, so the file need only list additions. Any error return below
  // leaves the current settings untouched.
  ProjectSettings fresh;
  if (auto it = doc.find("layers"); it != doc.end()) {
    if (!it->is_object()) {
      error = path + ": \"layers\" must map names to numbers";
      return false;
    }
    for (auto& [name, num] : it->items()) {
      // The unsigned test rejects negative and fractional numbers, and the range check keeps the
      // array index below 32.
      if (!num.is_number_unsigned() || num.get<uint64_t>() > 31) {
        error = path + ": layer \"" + name + "\" must be 0..31";
        return false;
      }
      // Replaces whatever name that number had, built-in ones included.
      fresh.layers_[static_cast<size_t>(num.get<int>())] = name;
    }
  }
  if (auto it = doc.find("tags"); it != doc.end()) {
    if (!it->is_array()) {
      error = path + ": \"tags\" must be a list of names";
      return false;
    }
    for (const auto& t : *it) {
      if (!t.is_string()) {
        error = path + ": \"tags\" must be a list of names";
        return false;
      }
      // Repeating a built-in or earlier tag is harmless; it is kept once.
      if (!fresh.HasTag(t.get<std::string>())) fresh.tags_.push_back(t.get<std::string>());
    }
  }
  if (auto it = doc.find("ignoreCollisions"); it != doc.end()) {
    if (!it->is_array()) {
      error = path + ": \"ignoreCollisions\" must be a list of [layer, layer] pairs";
      return false;
    }
    for (const auto& pair : *it) {
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
        error = path + ": \"ignoreCollisions\" must be a list of [layer, layer] pairs";
        return false;
      }
      // Looked up in the fresh table, so pairs may use layers defined in this same file.
      const int a = fresh.LayerIndex(pair[0].get<std::string>());
      const int b = fresh.LayerIndex(pair[1].get<std::string>());
      if (a < 0 || b < 0) {
        error = path + ": \"ignoreCollisions\" names an unknown layer";
        return false;
      }
      fresh.ignored_.emplace_back(a, b);
    }
  }
  *this = std::move(fresh);
  return true;
}

int ProjectSettings::LayerIndex(std::string_view name) const {
  for (size_t i = 0; i < layers_.size(); ++i) {
    // Unnamed slots are skipped, so an empty name gives -1 instead of matching the first gap. The
    // lowest number wins if a name occurs twice.
    if (!layers_[i].empty() && layers_[i] == name) return static_cast<int>(i);
  }
  return -1;
}

uint32_t ProjectSettings::LayerMask(std::initializer_list<std::string_view> names) const {
  uint32_t m = 0;
  for (std::string_view n : names) {
    const int i = LayerIndex(n);
    // With the built-in table, "Default" (0) and "Water" (4) give 1 + 16 = 17. The unsigned 1
    // keeps the shift valid for layer 31.
    if (i >= 0) m |= 1u << i;
  }
  return m;
}

bool ProjectSettings::HasTag(std::string_view tag) const {
  for (const auto& t : tags_) {
    if (t == tag) return true;
  }
  return false;
}

}  // namespace hush
