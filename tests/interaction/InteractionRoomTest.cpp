// The items of the InteractionRoom scene played through as a person would: the key from the
// table onto the belt and into the storeroom door, the torch into the hand and onto the dark
// cabinet, then thrown down where a ghost hears it.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "InteractionWorld.h"
#include "TestWorld.h"
#include "app/Modules.h"
#include "interaction/Hand.h"
#include "interaction/Interactable.h"
#include "interaction/InteractionIcon.h"
#include "interaction/Interactions.h"
#include "interaction/Inventory.h"
#include "interaction/InventoryMenu.h"
#include "interaction/objDrawer.h"
#include "interaction/objItemHands.h"
#include "interaction/objItemInventory.h"
#include "platform/base/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "player/Player.h"
#include "roles/GhostHearingRole.h"

namespace hush::test {
namespace {

class RoomGhost : public Behaviour, public GhostHearingRole {
  HUSH_COMPONENT(RoomGhost, Behaviour)
 public:
  static void Reflect(TypeBuilder<RoomGhost>& t) { t.Plays<GhostHearingRole>(); }
  void SetFollowPosition(const Vec3& p) override { heard.push_back(p); }
  std::vector<Vec3> heard;
};

class Room {
 public:
  Room() {
    RegisterAllTypes(world_->types());
    world_->types().Register<RoomGhost>();
    std::ifstream in(std::string(HUSH_CONTENT_DIR) + "/scenes/InteractionRoom.json");
    std::stringstream text;
    text << in.rdbuf();
    loaded_ = world_.Load(text.str(), "InteractionRoom.json");
    world_.Seconds(1.0f);
  }
  bool loaded() const { return loaded_; }
  Engine& engine() { return world_.engine(); }
  GameObject* Find(const std::string& p) { return world_.Find(p); }
  void Seconds(float s) { world_.Seconds(s); }
  Transform& camera() { return Find("/Player/Body/Head/Eyes/Camera")->transform(); }
  /// Walks (is placed) to `at` and looks at `target`.
  void LookFrom(const Vec3& at, const Vec3& target) {
    Find("/Player")->GetComponent<Player>()->SetNewPosition(at);
    world_.Frames(3);
    camera().LookAt(target);
    world_.Frames(2);
  }
  GameObject* focus() {
    return Find("/Player/Body/Head/Eyes/Camera/Interactions")
        ->GetComponent<Interactions>()
        ->lastRecognized.get();
  }
  void PressE() {
    engine().System<InputSystem>().InjectKey(KeyCode::E, true);
    world_.Frames(1);
    engine().System<InputSystem>().InjectKey(KeyCode::E, false);
    world_.Frames(1);
  }

 private:
  TestWorld world_;
  bool loaded_ = false;
};

TEST(InteractionRoomItems, KeyOnTheBeltOpensTheDoorTorchOpensTheCabinetAndIsHeardWhenThrown) {
  Room room;
  ASSERT_TRUE(room.loaded());
  LogCapture log;
  Inventory* belt =
      room.Find("/Player/Body/Head/Eyes/Camera/InventoryMenu/Inventory")->GetComponent<Inventory>();
  auto* menu =
      room.Find("/Player/Body/Head/Eyes/Camera/InventoryMenu")->GetComponent<InventoryMenu>();
  Hand* hand = room.Find("/Player/Body/Shoulder/Arm")->GetComponent<Hand>();

  // The key on the table goes onto the belt, which shows when looking down.
  GameObject* key = room.Find("/Objects/Key");
  ASSERT_NE(key, nullptr);
  room.LookFrom(Vec3(-2.2f, 1.0f, -2.2f), key->transform().position());
  ASSERT_EQ(room.focus(), key);
  room.PressE();
  room.Seconds(1.0f);
  ASSERT_TRUE(belt->CheckForItemName("Key"));
  EXPECT_EQ(key->parent(), &belt->gameObject());
  room.camera().SetLocalEulerAngles(Vec3(42, 0, 0));
  room.Seconds(1.0f);
  EXPECT_TRUE(menu->fadeIN_);
  EXPECT_GT(key->GetComponentInChildren<MeshRenderer>()->material.color.w, 0.99f);

  // The storeroom door unlocks with it, and the key is used up.
  GameObject* door = room.Find("/DoorKey");
  auto* lock = door->GetComponent<Interactable>();
  ASSERT_TRUE(lock->locked);
  room.LookFrom(Vec3(-2.9f, 1.0f, -2.5f), Vec3(-4.0f, 1.05f, -2.5f));
  ASSERT_EQ(room.focus(), door);
  EXPECT_FALSE(menu->fadeIN_);
  room.PressE();
  EXPECT_FALSE(lock->locked);
  room.Seconds(3.0f);
  EXPECT_FALSE(belt->CheckForItemName("Key"));
  EXPECT_EQ(room.engine().Find("Key"), nullptr);

  // The torch goes into the hand, opens the dark cabinet and stays there.
  GameObject* torch = room.Find("/Objects/Torch");
  ASSERT_NE(torch, nullptr);
  room.LookFrom(Vec3(3.0f, 1.0f, -1.3f), torch->transform().position());
  ASSERT_EQ(room.focus(), torch);
  room.PressE();
  room.Seconds(0.8f);
  ASSERT_TRUE(hand->CheckForItemName("Torch"));
  GameObject* cabinet = room.Find("/DarkCabinet");
  auto* cabinetLock = cabinet->GetComponent<Interactable>();
  ASSERT_TRUE(cabinetLock->locked);
  room.LookFrom(Vec3(1.9f, 1.0f, -1.3f), Vec3(1.9f, 0.72f, -0.72f));
  ASSERT_EQ(room.focus(), room.Find("/DarkCabinet/Drawer"));
  room.PressE();
  EXPECT_FALSE(cabinetLock->locked);
  room.Seconds(1.5f);
  EXPECT_TRUE(cabinet->GetComponent<objDrawer>()->State_);
  EXPECT_TRUE(hand->CheckForItemName("Torch"));

  // Thrown down with nothing in focus, it lands on the floor and the ghost is called there.
  GameObject* ghostObject = room.engine().CreateObject("Ghost");
  ghostObject->SetTag("Ghost");
  auto* ghost = ghostObject->AddComponent<RoomGhost>();
  room.LookFrom(Vec3(1.0f, 1.0f, -2.5f), Vec3(1.0f, 1.6f, -4.5f));
  ASSERT_EQ(room.focus(), nullptr);
  room.PressE();
  EXPECT_FALSE(hand->CheckForItem());
  room.Seconds(2.5f);
  const Vec3 rest = torch->transform().position();
  EXPECT_LT(rest.y, 0.15f);
  ASSERT_EQ(ghost->heard.size(), 1u);
  EXPECT_LT(glm::length(ghost->heard[0] - rest), 0.35f);
  EXPECT_TRUE(log.Contains("Torch landed at"));
}

// The cabinet's drawer slides out towards a player standing before it: it stops at the body
// and leaves the player where they stand.
TEST(InteractionRoomItems, ADrawerSlidingIntoThePlayerStopsInsteadOfShovingThem) {
  Room room;
  ASSERT_TRUE(room.loaded());
  // Closed, the front is at z -0.725, -1.125 open; the body (radius 0.3) reaches -0.9.
  room.LookFrom(Vec3(3.0f, 1.0f, -1.2f), Vec3(3.0f, 0.2f, -0.5f));
  room.Seconds(0.5f);
  GameObject* player = room.Find("/Player");
  ASSERT_TRUE(player->GetComponent<Collider>()->isActiveAndEnabled());
  const Vec3 before = player->transform().position();
  auto* drawer = room.Find("/Cabinet")->GetComponent<objDrawer>();
  drawer->Action();  // open, towards the player
  room.Seconds(2.0f);
  const Vec3 after = player->transform().position();
  EXPECT_NEAR(glm::length(Vec2(after.x, after.z) - Vec2(before.x, before.z)), 0, 0.02f)
      << "the player was shoved";
  EXPECT_FALSE(drawer->Moving_);
  const float out = -room.Find("/Cabinet/Drawer")->transform().localPosition().z;
  EXPECT_GT(out, 0.05f) << "it came out";
  EXPECT_LT(out, 0.35f) << "it stopped at the player";
}

}  // namespace
}  // namespace hush::test
