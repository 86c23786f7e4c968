#pragma once
// A game world with the ghost's template and a baked navigation mesh: a floor (and whatever
// else the test adds under "Level"), the player, the ghost, and optional markers.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "enemies/Ghost.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/render/MeshRenderer.h"
#include "player/Player.h"

namespace hush::test {

inline std::string Vec(Vec3 v) {
  return "[" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + "]";
}

/// A static box with a collider (the mesh bakes colliders), centre and full size in units.
inline std::string SolidBox(const std::string& name, Vec3 c, Vec3 s,
                            const std::string& layer = "") {
  return R"({"name": ")" + name + R"(", "position": )" + Vec(c) + R"(, "scale": )" + Vec(s) +
         (layer.empty() ? "" : R"(, "layer": ")" + layer + "\"") +
         R"(, "components": [{"type": "BoxCollider", "size": [1, 1, 1]}]})";
}

/// The level the mesh is baked from: a floor `size` units square around the origin, plus
/// `extra` (comma-led JSON objects).
inline std::string LevelJson(float size, const std::string& extra = "") {
  return R"({"name": "Level", "components": [{"type": "NavMeshSurface", "collectObjects": 2,
      "agentRadius": 0.35, "agentHeight": 2.0, "voxelSize": 0.15}], "children": [)" +
         SolidBox("Floor", Vec3(0, -0.25f, 0), Vec3(size, 0.5f, size)) + extra + "]}";
}

/// Markers tagged "GhostPositions" at these points (y 0).
inline std::string MarkersJson(const std::vector<Vec3>& at, bool active = true) {
  std::string s = R"({"name": "Markers", "children": [)";
  for (size_t i = 0; i < at.size(); ++i) {
    s += (i ? ", " : "") + std::string(R"({"name": "M)") + std::to_string(i) +
         R"(", "tag": "GhostPositions", "active": )" + (active ? "true" : "false") +
         R"(, "position": )" + Vec(at[i]) + "}";
  }
  return s + "]}";
}

/// The ghost from the game's template at `at`, turned by `yaw` degrees; `set` overrides
/// fields of her Ghost (JSON members, comma-led).
inline std::string GhostJson(Vec3 at, float yaw = 0, const std::string& set = "") {
  return R"({"name": "Ghost", "template": "ghost", "position": )" + Vec(at) + R"(, "euler": [0, )" +
         std::to_string(yaw) + R"(, 0], "set": {"Ghost": {)" +
         (set.empty() ? "" : set.substr(set.find(',') + 1)) + "}}}";
}

inline std::string PlayerAt(Vec3 at) {
  std::string p = PlayerJson();
  const std::string from = R"("position": [0, 1, 0])";
  p.replace(p.find(from), from.size(), R"("position": )" + Vec(at));
  return p;
}

/// One world; several per test where a table needs fresh ones.
class GhostRig {
 public:
  GhostRig() {
    namespace fs = std::filesystem;
    fs::copy_file(std::string(HUSH_CONTENT_DIR) + "/templates/ghost.json",
                  w.contentDir() + "/templates/ghost.json");
  }

  /// Loads the scene and bakes its mesh at once.
  void LoadAndBake(const std::vector<std::string>& objects,
                   const std::string& scene = "GhostRoom") {
    ASSERT_TRUE(w.Load(SceneJson(scene, objects)));
    w.Find("/Level")->GetComponent<NavMeshSurface>()->BuildNavMeshNow();
    ASSERT_TRUE(w->System<NavigationSystem>().hasMesh());
    // The player's capsule is on only once it has control (what the stage script gives).
    if (Player* p = player()) p->Startup(true);
    w.Frames(2);
  }
  Ghost* ghost() { return w.Get<Ghost>("/Ghost"); }
  NavMeshAgent* agent() { return w.Get<NavMeshAgent>("/Ghost"); }
  Player* player() { return w.Get<Player>("/Player"); }
  Vec3 ghostAt() { return w.Find("/Ghost")->transform().position(); }
  /// Puts the player's body at `at` (x and z; it stands on the floor).
  void MovePlayer(Vec3 at) { w.Find("/Player")->transform().SetPosition(at); }

  LogCapture log;
  GameWorld w;
};

class GhostTest : public ::testing::Test, public GhostRig {};

}  // namespace hush::test
