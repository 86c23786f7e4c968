/*
 * Loads clips and controllers by name from the content directory and keeps each result, failures
 * included, so asking again for a name does not read its file again. LoadClip and LoadController
 * do the lookup and hand back the stored reason for a failure; Clip and Controller wrap them and
 * log that reason once per name. The parser of a controller gets its clips through LoadClip, so
 * they share the clip cache.
 */
#include "platform/anim/AnimationLibrary.h"

#include "platform/base/JsonParse.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "platform/base/TextFile.h"

namespace hush {

namespace {

bool ReadFile(const std::string& path, std::string& text, std::string& error) {
  if (ReadTextFile(path, text)) return true;
  error = "no file " + path;
  return false;
}

std::vector<std::string> JsonStems(const std::string& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  // With the error-code form a directory that does not exist yields an empty list instead of an
  // exception. The walk does not enter subdirectories, which also keeps controllers out of the
  // clip names.
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    if (e.is_regular_file() && e.path().extension() == ".json")
      out.push_back(e.path().stem().string());
  }
  // Directory iteration has no specified order.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

AnimationLibrary::AnimationLibrary(const std::string& contentDir)
    : clipDir_(contentDir + "/animations"),
      controllerDir_(contentDir + "/animations/controllers") {}

// Must pass before a path is built from the name. Dots are refused, so a name cannot hold "..";
// "doors/open" passes, while "doors//open" fails at its second slash because `prev` is already
// one.
bool AnimationLibrary::ValidName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.back() == '/') return false;
  char prev = '/';
  for (char c : name) {
    const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '_' || c == '-';
    if (!word && !(c == '/' && prev != '/')) return false;
    prev = c;
  }
  return true;
}

AnimClipRef AnimationLibrary::LoadClip(const std::string& name, std::string& error) {
  auto it = clips_.find(name);
  if (it == clips_.end()) {
    Entry<AnimClipRef> e;
    std::string text;
    if (!ValidName(name)) {
      e.error = "\"" + name + "\" is not a clip name (letters, digits, '_', '-', '/')";
    } else if (ReadFile(clipDir_ + "/" + name + ".json", text, e.error)) {
      nlohmann::json doc;
      std::string why;
      if (!ParseJsonLimited(text, doc, why)) {
        e.error = "animations/" + name + ".json: " + why;
      } else {
        e.ref = AnimationClip::Parse(doc, name, e.error);
        if (!e.ref) e.error = "animations/" + name + ".json: " + e.error;
      }
    }
    it = clips_.emplace(name, std::move(e)).first;
  }
  // Assigned on success too, which clears any text left in the caller's string.
  error = it->second.error;
  return it->second.ref;
}

ControllerRef AnimationLibrary::LoadController(const std::string& name, std::string& error) {
  auto it = controllers_.find(name);
  if (it == controllers_.end()) {
    Entry<ControllerRef> e;
    std::string text;
    if (!ValidName(name)) {
      e.error = "\"" + name + "\" is not a controller name (letters, digits, '_', '-', '/')";
    } else if (ReadFile(controllerDir_ + "/" + name + ".json", text, e.error)) {
      e.ref = AnimatorController::ParseText(
          text, name,
          [this](const std::string& clip, std::string& why) { return LoadClip(clip, why); },
          e.error);
      if (!e.ref) e.error = "animations/controllers/" + name + ".json: " + e.error;
    }
    it = controllers_.emplace(name, std::move(e)).first;
  }
  error = it->second.error;
  return it->second.ref;
}

AnimClipRef AnimationLibrary::Clip(std::string_view name) {
  std::string error;
  AnimClipRef c = LoadClip(std::string(name), error);
  // LoadClip has just stored an entry under this name, so the subscript finds it and adds none.
  // `warned` lives in that entry, so a broken clip asked for again and again is logged once.
  Entry<AnimClipRef>& e = clips_[std::string(name)];
  if (!c && !e.warned) {
    e.warned = true;
    log::Warning("Animation: cannot load clip \"{}\": {}", name, error);
  }
  return c;
}

ControllerRef AnimationLibrary::Controller(std::string_view name) {
  std::string error;
  ControllerRef c = LoadController(std::string(name), error);
  Entry<ControllerRef>& e = controllers_[std::string(name)];
  if (!c && !e.warned) {
    e.warned = true;
    log::Warning("Animation: cannot load controller \"{}\": {}", name, error);
  }
  return c;
}

std::vector<std::string> AnimationLibrary::ClipNames() const {
  return JsonStems(clipDir_);
}
std::vector<std::string> AnimationLibrary::ControllerNames() const {
  return JsonStems(controllerDir_);
}

}  // namespace hush
