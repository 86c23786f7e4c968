#pragma once
// The Generated scene (content/scenes/Generated.json) in a game world of its own: the world's
// templates copied beside the player template, the seed and world size chosen per test, and
// helpers that read the grown layout.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../levels/MenuSettings.h"
#include "GameWorld.h"
#include "platform/base/Log.h"
#include "world/ProcedualAreaGenerator.h"

namespace hush::test {

/// One placed piece: template name, world position and yaw (degrees, 0..359).
struct Piece {
  std::string name;
  Vec3 position;
  int yaw;
  bool operator==(const Piece& o) const {
    return name == o.name &&
           glm::all(glm::lessThan(glm::abs(position - o.position), Vec3(1e-3f))) && yaw == o.yaw;
  }
};

inline nlohmann::json GeneratedScene() {
  std::ifstream in(std::string(HUSH_CONTENT_DIR) + "/scenes/Generated.json");
  return nlohmann::json::parse(in);
}

inline nlohmann::json& ObjectNamed(nlohmann::json& scene, const std::string& name) {
  for (nlohmann::json& o : scene["objects"]) {
    if (o.value("name", "") == name) return o;
  }
  throw std::runtime_error("Generated.json has no object " + name);
}

/// `seed` >= 0 fixes the level's seed (through the game manager's _LevelSeed); `worldSize` >= 0
/// adds a settings object with that world size.
inline std::string GeneratedSceneText(int seed, int worldSize, int slot = 1,
                                      bool continueGame = false) {
  nlohmann::json scene = GeneratedScene();
  // The stage flow waits for the generator and draws the map only in the real level.
  scene["scene"] = "Level_1";
  if (seed >= 0) ObjectNamed(scene, "Management")["components"][0]["_LevelSeed"] = seed;
  if (worldSize >= 0) InsertMenuSettings(scene, worldSize, slot, continueGame);
  return scene.dump();
}

class GeneratedWorld : public GameWorld {
 public:
  explicit GeneratedWorld(const std::string& dataDir = "") : GameWorld(dataDir) {
    namespace fs = std::filesystem;
    fs::copy(std::string(HUSH_CONTENT_DIR) + "/templates/world", contentDir() + "/templates/world",
             fs::copy_options::recursive);
  }

  ProcedualAreaGenerator* generator() {
    return Get<ProcedualAreaGenerator>("/Level/ProcedualArea_2");
  }
  /// The stage flow's start-up switched the player's occlusion volume on.
  bool started() {
    GameObject* v = Find("/Player/OcclusionVolume");
    return v && v->activeSelf();
  }
  /// Runs frames until the stage flow started (at most `maxFrames`); false when it did not.
  bool RunUntilStarted(int maxFrames = 600) {
    for (int i = 0; i < maxFrames && !started(); ++i) Frames(1);
    return started();
  }

  std::vector<Piece> Pieces(const char* container) {
    std::vector<Piece> out;
    ProcedualAreaGenerator* g = generator();
    GameObject* c = container[0] == 'C' ? g->Corridors_.get() : g->Rooms_.get();
    for (GameObject* o : c->children()) {
      if (o->destroying()) continue;
      const int yaw = static_cast<int>(std::lround(o->transform().eulerAngles().y)) % 360;
      out.push_back({o->name(), o->transform().position(), (yaw + 360) % 360});
    }
    return out;
  }
  std::vector<Piece> AllPieces() {
    std::vector<Piece> all = Pieces("Corridors");
    for (const Piece& p : Pieces("Rooms")) all.push_back(p);
    return all;
  }
};

/// The floor area a piece covers (corridors 3 x 6, rooms 6 x 6, entry edge at the origin):
/// x and z ranges in the world.
inline void Footprint(const Piece& p, Vec2& lo, Vec2& hi) {
  const float hw = p.name == "Corridor" ? 1.5f : 3.0f;
  const float a = glm::radians(static_cast<float>(p.yaw));
  lo = Vec2(1e9f);
  hi = Vec2(-1e9f);
  for (const Vec2 c : {Vec2(-hw, 0), Vec2(hw, 0), Vec2(-hw, 6), Vec2(hw, 6)}) {
    const Vec2 w(p.position.x + c.x * std::cos(a) + c.y * std::sin(a),
                 p.position.z - c.x * std::sin(a) + c.y * std::cos(a));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
}

}  // namespace hush::test
