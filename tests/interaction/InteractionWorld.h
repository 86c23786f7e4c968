#pragma once
// A headless level for the interaction tests: the game's own content (player template with
// its interaction rig, hand and inventory, door and icon templates), a game manager in
// developer mode, and recorders of what event actions switch on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "app/Modules.h"
#include "interaction/Hand.h"
#include "interaction/Interactable.h"
#include "interaction/Interactions.h"
#include "interaction/Inventory.h"
#include "interaction/objItemHands.h"
#include "interaction/objItemInventory.h"
#include "platform/input/InputSystem.h"
#include "platform/reflect/TypeBuilder.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Engine.h"
#include "roles/InteractableActionRole.h"

namespace hush::test {

/// Every call made on the stand-ins and recorders of one test, in order.
inline std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

/// Records its object's name when it is switched on (what an event action switched on).
class RecordOnEnable : public Behaviour {
  HUSH_COMPONENT(RecordOnEnable, Behaviour)
 public:
  void OnEnable() override { Calls().push_back(gameObject().name()); }
};

/// An action component the order table has no row for.
template <int N>
class FakeAction : public Behaviour, public InteractableActionRole {
  HUSH_COMPONENT_NAMED(FakeAction, Behaviour, "UnknownAction")
 public:
  static void Reflect(TypeBuilder<FakeAction>& t) {
    t.template Plays<InteractableActionRole>();
    t.template Method("Record", &FakeAction::Record);
  }
  void Action() override { Calls().push_back(kTypeName); }
  void Record() { Calls().push_back("actionEvent"); }
};

class InteractionWorld {
 public:
  InteractionWorld() {
    RegisterAllTypes(world_->types());
    world_->types().Register<RecordOnEnable>();
    world_->types().Register<FakeAction<2>>();
    Calls().clear();
  }

  /// A level with the player at (0, 1, 0) looking along +z (eyes at y 1.7), the manager at
  /// `stage`, and `objects` (JSON objects) beside them. `playerComponents` are added to the
  /// player's root.
  bool Load(const std::vector<std::string>& objects, int stage = 1,
            const std::string& playerChildren = "", const std::string& playerComponents = "") {
    std::string s = R"({"scene": "InteractionTest", "objects": [
      {"name": "Management", "tag": "Management", "components": [{"type": "Management", "Stage": )" +
                    std::to_string(stage) + R"(}]},
      {"name": "Objects", "tag": "Objects"},
      {"name": "Player", "template": "player", "position": [0, 1, 0], "components": [)" +
                    playerComponents + R"(], "children": [)" + playerChildren + "]}";
    for (const std::string& o : objects) s += ",\n" + o;
    s += "]}";
    if (!world_.Load(s)) return false;
    world_.Frames(2);
    return true;
  }

  Engine& engine() { return world_.engine(); }
  void Frames(int n) { world_.Frames(n); }
  void Seconds(float s) { world_.Seconds(s); }
  GameObject* Find(const std::string& path) { return world_.Find(path); }
  template <typename T>
  T* Get(const std::string& path) {
    GameObject* o = Find(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  Interactions* interactions() {
    return Get<Interactions>("/Player/Body/Head/Eyes/Camera/Interactions");
  }
  Hand* hand() { return Find("/Player")->GetComponentInChildren<Hand>(true); }
  Inventory* inventory() { return Find("/Player")->GetComponentInChildren<Inventory>(true); }
  /// The player takes the item at `path` (see ItemBehind) as if acting on it.
  void Take(const std::string& path) {
    if (auto* h = Get<objItemHands>(path)) h->Action();
    if (auto* i = Get<objItemInventory>(path)) i->Action();
    Seconds(1.5f);  // it flies into the hand or onto the belt
  }
  GameObject* focus() { return interactions()->lastRecognized.get(); }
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

/// Where the focus ray starts: the camera's near plane, units in front of the eyes.
inline constexpr float kNearPlane = 0.05f;

/// A box of 0.2 units whose near face the focus ray meets at `distance`.
inline std::string BoxAt(const std::string& name, float distance,
                         const std::string& tag = "Untagged", const std::string& components = "",
                         const std::string& layer = "Default") {
  return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "layer": ")" + layer +
         R"(", "position": [0, 1.7, )" + std::to_string(distance + kNearPlane + 0.1f) +
         R"(], "components": [{"type": "BoxCollider", "size": [0.2, 0.2, 0.2]})" + components +
         "]}";
}

/// An object `holder` behind the player, out of view, holding a small item named `name`:
/// `type` is "objItemHands" (it goes to the hand) or "objItemInventory" (onto the belt). `x`
/// keeps several apart.
inline std::string ItemBehind(const std::string& holder, const std::string& name,
                              const std::string& type, float x) {
  return R"({"name": ")" + holder + R"(", "position": [)" + std::to_string(x) +
         R"(, 1, -2], "children": [{"name": ")" + name + R"(", "components": [
         {"type": "BoxCollider", "size": [0.05, 0.05, 0.05]}, {"type": "Interactable"},
         {"type": ")" +
         type + R"("}]}]})";
}

}  // namespace hush::test
