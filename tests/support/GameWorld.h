#pragma once
// A headless engine for the game's tests: every module's types, a data folder and a content
// folder of its own (the game's project table, its player template with stand-ins for the
// later folders' parts, and marker scenes for the scenes the stage flow loads). Test binaries
// that use it link hush_modules.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "RunCommand.h"
#include "StandIns.h"
#include "TestWorld.h"
#include "app/Modules.h"

namespace hush::test {

/// The game's player template (content/templates/player.json) with the stand-ins of the
/// later folders at the places their parts take: an image fade on each damage overlay, and children
/// "Eyelids" (screen fade), "Reticle" (reticle and its sprite) and "Interactions".
inline nlohmann::json PlayerTemplateWithStandIns() {
  using nlohmann::json;
  const std::string file = std::string(HUSH_CONTENT_DIR) + "/templates/player.json";
  std::ifstream in(file);
  json t = json::parse(in, nullptr, false);
  if (!t.is_object()) throw std::runtime_error(file + ": not a template");
  auto child = [&file](json& o, const std::string& name) -> json& {
    for (json& c : o["children"]) {
      if (c.value("name", "") == name) return c;
    }
    throw std::runtime_error(file + ": the player has no \"" + name + "\" where tests expect it");
  };
  json& camera = child(child(child(child(t, "Body"), "Head"), "Eyes"), "Camera");
  // The interaction rig's controller and reticle give way to the stand-ins below.
  auto& cameraChildren = camera["children"];
  for (auto it = cameraChildren.begin(); it != cameraChildren.end();) {
    it = it->value("name", "") == "Interactions" ? cameraChildren.erase(it) : it + 1;
  }
  json& fx = child(camera, "FXCanvas");
  for (const char* d : {"Damage1", "Damage2", "Damage3"})
    child(fx, d)["components"].push_back({{"type", "FakeImageFade"}});
  auto standIn = [&t](const char* name, const char* type) {
    t["children"].push_back({{"name", name}, {"components", json::array({json{{"type", type}}})}});
  };
  standIn("Eyelids", "FakeScreenFade");
  standIn("Reticle", "FakeReticle");
  standIn("Interactions", "FakeInteractions");
  return t;
}

class GameWorld {
 public:
  /// A world with a fresh data folder, or with `dataDir` (kept afterwards) to play a later run.
  explicit GameWorld(const std::string& dataDir = "")
      : data_(dataDir.empty() ? MakeTempDir("data") : dataDir),
        ownsData_(dataDir.empty()),
        content_(MakeTempDir("content")),
        world_(Config()) {
    RegisterAllTypes(world_->types());
    RegisterStandIns(world_->types());
  }
  ~GameWorld() {
    std::error_code ec;
    if (ownsData_) std::filesystem::remove_all(data_, ec);
    std::filesystem::remove_all(content_, ec);
  }

  Engine& engine() { return world_.engine(); }
  Engine* operator->() { return &world_.engine(); }
  TestWorld& world() { return world_; }
  const std::string& dataDir() const { return data_; }
  const std::string& contentDir() const { return content_; }

  /// Writes a scene file into this world's content folder.
  void AddScene(const std::string& name, const std::string& json) {
    std::ofstream(content_ + "/scenes/" + name + ".json") << json;
  }
  bool Load(const std::string& json) { return world_.Load(json); }
  void Frames(int n) { world_.Frames(n); }
  void Seconds(float s) { world_.Seconds(s); }
  GameObject* Find(const std::string& path) { return world_.Find(path); }
  template <typename T>
  T* Get(const std::string& path) {
    GameObject* o = Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }

 private:
  EngineConfig Config() {
    namespace fs = std::filesystem;
    fs::create_directories(content_ + "/scenes");
    fs::create_directories(content_ + "/templates");
    fs::copy_file(std::string(HUSH_CONTENT_DIR) + "/project.json", content_ + "/project.json");
    std::ofstream(content_ + "/templates/player.json") << PlayerTemplateWithStandIns().dump(2);
    // The shipped settings objects are built from it.
    fs::copy_file(std::string(HUSH_CONTENT_DIR) + "/templates/settings.json",
                  content_ + "/templates/settings.json");
    // The game's clips and controllers, as they ship.
    fs::create_directory_symlink(std::string(HUSH_CONTENT_DIR) + "/animations",
                                 content_ + "/animations");
    for (const char* s : {"Level_1", "Level_2", "Level_End_Death", "Level_End_FullGame", "MainMenu",
                          "Oculus_MainMenu"}) {
      std::ofstream(content_ + "/scenes/" + s + ".json")
          << R"({"scene": ")" << s << R"(", "objects": [{"name": "Marker"}]})";
    }
    EngineConfig c = TestWorld::DefaultConfig();
    c.dataDir = data_;
    c.contentDir = content_;
    return c;
  }

  std::string data_;
  bool ownsData_;
  std::string content_;
  TestWorld world_;
};

/// The player, from the game's template (see PlayerTemplateWithStandIns), at (0, 1, 0).
/// `extraRoot` adds components to the root and `extraChildren` children (JSON objects,
/// comma-led); `playerFields` and `motorFields` set fields of its Player and its
/// RBCharacterController (JSON members, comma-led).
inline std::string PlayerJson(const std::string& extraRoot = "",
                              const std::string& playerFields = "",
                              const std::string& extraChildren = "",
                              const std::string& motorFields = "") {
  auto list = [](const std::string& commaLed) {
    return commaLed.empty() ? std::string() : commaLed.substr(commaLed.find(',') + 1);
  };
  return R"({"name": "Player", "template": "player", "position": [0, 1, 0],
    "set": {"Player": {)" +
         list(playerFields) + R"(}, "RBCharacterController": {)" + list(motorFields) +
         R"(}}, "components": [)" + list(extraRoot) + R"(],
    "children": [)" +
         list(extraChildren) + "]}";
}

/// A square floor `side` metres wide whose top is at y = 0.
inline std::string FloorJson(int side) {
  const std::string n = std::to_string(side);
  return R"({"name": "Floor", "position": [0, -0.5, 0], "components": [
    {"type": "BoxCollider", "size": [)" +
         n + ", 1, " + n + "]}]}";
}

/// A settings object; `fields` are extra JSON members of its Settings (comma-led).
inline std::string SettingsJson(const std::string& fields = "", const std::string& extra = "") {
  return R"({"name": "Settings", "tag": "Settings", "components": [{"type": "Settings")" + fields +
         "}" + extra + "]}";
}

inline std::string ManagementJson(int stage, bool loadable) {
  return R"({"name": "Management", "tag": "Management", "components": [{"type": "Management", "Stage": )" +
         std::to_string(stage) + R"(, "loadableStage": )" + (loadable ? "true" : "false") +
         R"(}, {"type": "Stages"}]})";
}

inline std::string SceneJson(const std::string& name, const std::vector<std::string>& objects) {
  std::string s = R"({"scene": ")" + name + R"(", "objects": [)";
  for (size_t i = 0; i < objects.size(); ++i) s += (i ? ",\n" : "") + objects[i];
  return s + "]}";
}

}  // namespace hush::test
