// The player template's body collider: what acts on touch senses the player walking into it,
// once per entry, and nothing but contact objects takes it for the player.

#include <gtest/gtest.h>

#include <string>

#include "GameWorld.h"
#include "interaction/Interactable.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Engine.h"
#include "player/Player.h"

namespace hush::test {
namespace {

// Teleports the player onto a trigger plate and off again, and reads what the plate noticed after
// a few frames each time. The plate's avCollision flag follows the overlap with the player's
// AvCollider child, and its Event_Object, with _State false, switches the lamp off on contact. The
// body's own collider is a trigger as well, so the plate has to sense it without being pushed or
// blocked.
TEST(PlayerBody, AContactObjectActsOnceWhenThePlayerWalksIntoIt) {
  GameWorld w;
  ASSERT_TRUE(w.Load(SceneJson(
      "Body", {ManagementJson(1, false), FloorJson(20), PlayerJson(), R"({"name": "Lamp"})",
               R"({"name": "Plate", "tag": "Interactable", "position": [0, 0.5, 4], "components": [
                 {"type": "BoxCollider", "size": [1.2, 1, 1.2], "isTrigger": true},
                 {"type": "Interactable", "interactOnCollision": true},
                 {"type": "Event_Object", "_Object": {"ref": "/Lamp"}, "_State": false}]})"})));
  w.Frames(2);
  GameObject* body = w.Find("/Player/AvCollider");
  ASSERT_NE(body, nullptr);
  EXPECT_TRUE(body->CompareTag("AvCollider"));
  ASSERT_NE(body->GetComponent<Collider>(), nullptr);
  EXPECT_TRUE(body->GetComponent<Collider>()->isTrigger()) << "the body stops nothing";
  Interactable* plate = w.Get<Interactable>("/Plate");
  ASSERT_NE(plate, nullptr);
  EXPECT_FALSE(plate->avCollision);
  EXPECT_TRUE(w.Find("/Lamp")->activeSelf());

  Player* player = w.Get<Player>("/Player");
  player->SetNewPosition(Vec3(0, 1, 4));
  w.Frames(3);
  EXPECT_TRUE(plate->avCollision) << "the plate senses the body";
  EXPECT_FALSE(w.Find("/Lamp")->activeSelf()) << "and acts";

  // With centre 4 and size 1.2 the plate covers z 3.4 to 4.6, so z 0 is clear of it.
  player->SetNewPosition(Vec3(0, 1, 0));
  w.Frames(3);
  EXPECT_FALSE(plate->avCollision) << "the body left";
}

}  // namespace
}  // namespace hush::test
