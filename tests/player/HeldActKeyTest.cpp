// The standard mode's act key (keyboard and mouse on the touch controls): one press is one
// action, however long the key is held.

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "app/Modules.h"
#include "interaction/objDoor.h"
#include "platform/base/Log.h"
#include "platform/input/InputSystem.h"
#include "platform/scene/Engine.h"

namespace hush::test {
namespace {

TEST(HeldActKey, OpensADoorOnceWhileHeld) {
  TestWorld w;
  RegisterAllTypes(w->types());
  // The door 1 unit ahead of the player's eyes, a settings object for the standard mode.
  ASSERT_TRUE(w.Load(R"({"scene": "HeldKey", "objects": [
    {"name": "Settings", "tag": "Settings", "components": [{"type": "Settings"}]},
    {"name": "Management", "tag": "Management", "components": [{"type": "Management", "Stage": 1}, {"type": "Stages"}]},
    {"name": "Floor", "position": [0, -0.1, 0], "scale": [10, 0.2, 10], "components": [{"type": "BoxCollider"}]},
    {"name": "Player", "template": "player", "position": [0, 1, 0]},
    {"name": "Door", "template": "door", "position": [-0.5, 0, 1.0]}]})"));
  w.Seconds(1.5f);  // the player wakes
  objDoor* door = w.Find("/Door")->GetComponent<objDoor>();
  ASSERT_NE(door, nullptr);
  InputSystem& in = w->System<InputSystem>();
  LogCapture log;
  in.InjectKey(KeyCode::E, true);
  w.Seconds(0.3f);  // a slow press: the door leaves the focus and comes back meanwhile
  in.InjectKey(KeyCode::E, false);
  w.Seconds(1.0f);
  EXPECT_EQ(log.Count("Interactable:Action"), 1);
  EXPECT_NE(door->doorStatus, 0) << "the door opened and stayed open";
}

}  // namespace
}  // namespace hush::test
