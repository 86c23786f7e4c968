#pragma once
// A small level for the event tests: a floor, the game manager at a chosen stage, the player
// (from the game's template) standing outside every zone, and a free camera "Eye" with a
// CamRaycastEvent that looks along +z until turned.

#include <string>
#include <vector>

#include "GameWorld.h"
#include "core/Management.h"
#include "events/Eventer.h"
#include "platform/base/Log.h"

namespace hush::test {

/// Where the player stands outside every zone, and inside the zone at the origin.
inline const Vec3 kOutside(0, 1, -12), kInZone(0, 1, 0);

/// A 2 x 2 x 2 trigger zone with an EventerCollision (JSON member list of an object, no braces).
inline std::string ZoneComponents() {
  return R"({"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true}, {"type": "EventerCollision"})";
}

/// A look target child at (0, 1.7, 30) world when its event sits at the origin.
inline std::string LookChild(const std::string& name = "Look") {
  return R"({"name": ")" + name + R"(", "tag": "EventRaycast", "position": [0, 1.7, 30],
    "components": [{"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "EventerRaycast"}]})";
}

class EventsWorld {
 public:
  /// Loads the level with `objects` (JSON objects) added; the manager starts at `stage`.
  bool Load(int stage, const std::vector<std::string>& objects) {
    std::vector<std::string> all = {
        ManagementJson(stage, false), PlayerJson(),
        R"({"name": "Floor", "position": [0, -0.5, 0], "components": [
            {"type": "BoxCollider", "size": [60, 1, 60]}]})",
        // At the side of the look target, looking along +z (past it) until turned to +x.
        R"({"name": "Eye", "position": [-6, 1.7, 30], "components": [
            {"type": "Camera"}, {"type": "CamRaycastEvent"}]})"};
    all.insert(all.end(), objects.begin(), objects.end());
    if (!w.Load(SceneJson("Level_2", all))) return false;
    Place(kOutside);
    // The body senses zones once the player has woken up and taken control.
    w.Seconds(1.0f);
    return true;
  }
  /// Puts the player at `p` and lets the physics see it.
  void Place(const Vec3& p) {
    w->FindWithTag("Playr")->transform().SetPosition(p);
    w.Frames(2);
  }
  /// Turns the free camera onto the look target (true) or away from it.
  void Look(bool atTarget) {
    w.Find("/Eye")->transform().SetEulerAngles(Vec3(0, atTarget ? 90.0f : 0.0f, 0));
    w.Frames(1);
  }
  int stage() { return w.Get<Management>("/Management")->Stage; }
  Eventer* event(const std::string& path) { return w.Get<Eventer>(path); }
  bool active(const std::string& path) {
    GameObject* o = w.Find(path);
    return o && o->activeInHierarchy();
  }

  LogCapture log;
  GameWorld w;
};

}  // namespace hush::test
