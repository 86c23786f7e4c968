#pragma once
// Shared pieces of the menu tests: the game's own main-menu scene and touch-menu template in a
// test world, pressing buttons, and writing saved games.

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "GameWorld.h"
#include "core/SaveSlots.h"
#include "core/SaveTypeGame.h"
#include "core/SaveTypePlayer.h"
#include "platform/save/SaveSerializer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace hush::test {

/// Path of the main menu's canvas, which holds every panel.
inline const std::string kCanvas = "/Menu/Canvas/";

inline std::string ReadContent(const std::string& relative) {
  std::ifstream in(std::string(HUSH_CONTENT_DIR) + "/" + relative);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

/// The shipped main menu with its MainMenu component's fields changed by `fields`.
inline std::string MainMenuScene(const nlohmann::json& fields = nlohmann::json::object()) {
  nlohmann::json scene = nlohmann::json::parse(ReadContent("scenes/MainMenu.json"));
  for (auto& o : scene["objects"]) {
    if (o["name"] != "Menu") continue;
    for (auto& c : o["components"])
      if (c["type"] == "MainMenu") c.update(fields);
  }
  return scene.dump();
}

/// Copies the shipped touch-menu template into the world's content folder.
inline void AddTouchMenuTemplate(GameWorld& w) {
  std::ofstream(w.contentDir() + "/templates/touch_menu.json")
      << ReadContent("templates/touch_menu.json");
}

/// Clicks the button at `path`, as a pointer would; fails the test when it is not there.
inline void Press(GameWorld& w, const std::string& path) {
  Button* b = w.Get<Button>(path);
  ASSERT_NE(b, nullptr) << path;
  EXPECT_TRUE(b->isActiveAndEnabled()) << path << " is not on screen";
  b->Click();
  w.Frames(1);
}

/// The text at `path`, or a note that it is missing.
inline std::string TextAt(GameWorld& w, const std::string& path) {
  Text* t = w.Get<Text>(path);
  return t ? t->text : "<missing " + path + ">";
}

inline bool Active(GameWorld& w, const std::string& path) {
  GameObject* o = w.Find(path);
  return o && o->activeInHierarchy();
}

inline void WriteSlot(GameWorld& w, int slot, const std::string& scene, int stage) {
  SaveTypeGame header;
  header.Date_ = "3.4.2025";
  header.Time_ = "09:15";
  header.Scene_ = scene;
  header.Stage_ = stage;
  SaveTypePlayer player;
  player.HP = 4;
  ASSERT_TRUE(SaveSlots::Write(w->System<SaveSerializer>().store(), slot, header, player));
}

}  // namespace hush::test
