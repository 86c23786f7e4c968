#pragma once
// A headless yard for the enemy tests: the game's content (player template with its
// interaction rig, zombie, gun and ammunition templates), a baked navigation mesh over a
// 40 x 40 floor.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "app/Modules.h"
#include "enemies/Enemy.h"
#include "enemies/Gun.h"
#include "interaction/Interactions.h"
#include "platform/input/InputSystem.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Engine.h"
#include "player/Player.h"

namespace hush::test {

class ZombieWorld {
 public:
  ZombieWorld() { RegisterAllTypes(world_->types()); }

  /// A level with the player at `player` (looking along +z), a settings object with
  /// `difficulty`, and `objects` beside them (placed under "Objects" when `underObjects`).
  bool Load(const std::vector<std::string>& objects, Vec3 player = Vec3(0, 1, 0),
            int difficulty = 2, const std::string& playerChildren = "",
            const std::vector<std::string>& underObjects = {}) {
    auto num = [](float f) { return std::to_string(f); };
    std::string s = R"({"scene": "ZombieTest", "objects": [
      {"name": "Settings", "tag": "Settings", "components": [{"type": "Settings", "difficulty": )" +
                    std::to_string(difficulty) + R"(}]},
      {"name": "Management", "tag": "Management", "components": [{"type": "Management", "Stage": 1}, {"type": "Stages"}]},
      {"name": "Ground", "components": [{"type": "NavMeshSurface", "collectObjects": 2,
         "buildOnStart": true, "agentRadius": 0.35}],
       "children": [{"name": "Floor", "position": [0, -0.1, 0], "scale": [40, 0.2, 40],
         "components": [{"type": "BoxCollider"}]})" +
                    groundChildren + R"(]},
      {"name": "Player", "template": "player", "position": [)" +
                    num(player.x) + "," + num(player.y) + "," + num(player.z) +
                    R"(], "children": [)" + playerChildren + R"(]},
      {"name": "Objects", "tag": "Objects", "children": [)";
    for (size_t i = 0; i < underObjects.size(); ++i) s += (i ? ",\n" : "") + underObjects[i];
    s += "]}";
    for (const std::string& o : objects) s += ",\n" + o;
    s += "]}";
    if (!world_.Load(s)) return false;
    world_.Frames(2);
    return true;
  }

  /// Extra children of the ground (comma-led JSON objects): baked into the mesh.
  std::string groundChildren;

  Engine& engine() { return world_.engine(); }
  void Frames(int n) { world_.Frames(n); }
  void Seconds(float s) { world_.Seconds(s); }
  GameObject* Find(const std::string& path) { return world_.Find(path); }
  template <typename T>
  T* Get(const std::string& path) {
    GameObject* o = Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  Player* player() { return Get<Player>("/Player"); }
  Interactions* interactions() {
    return Get<Interactions>("/Player/Body/Head/Eyes/Camera/Interactions");
  }
  /// Presses and releases a key over two frames.
  void Press(KeyCode k) {
    engine().System<InputSystem>().InjectKey(k, true);
    Frames(1);
    engine().System<InputSystem>().InjectKey(k, false);
    Frames(1);
  }

 private:
  TestWorld world_;
};

/// A zombie from the game's template at (x, 0.9, z) on the floor, turned by `yaw` degrees;
/// `fields` are extra members of its Enemy (comma-led).
inline std::string ZombieAt(const std::string& name, float x, float z,
                            const std::string& fields = "", float yaw = 0) {
  return R"({"name": ")" + name + R"(", "template": "zombie", "position": [)" + std::to_string(x) +
         ", 0.9, " + std::to_string(z) + R"(], "euler": [0, )" + std::to_string(yaw) +
         R"(, 0], "set": {"Enemy": {)" +
         (fields.empty() ? "" : fields.substr(fields.find(',') + 1)) + "}}}";
}

}  // namespace hush::test
