// The hand and its items: taking, swapping, dropping and throwing, the ghost called to where a
// dropped item lands, riding in a drawer; unlocking with a hand or belt item.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "InteractionWorld.h"
#include "interaction/Hand.h"
#include "interaction/Interactable.h"
#include "interaction/InteractionIcon.h"
#include "interaction/Inventory.h"
#include "interaction/objDrawer.h"
#include "interaction/objItemHands.h"
#include "interaction/objItemInventory.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "roles/GhostHearingRole.h"

namespace hush::test {
namespace {

/// The ghost's hearing: remembers every point she is called to.
class FakeGhost : public Behaviour, public GhostHearingRole {
  HUSH_COMPONENT(FakeGhost, Behaviour)
 public:
  // The role is declared here because the scene names this component by its own type, while the
  // class is meant to be reached as a GhostHearingRole.
  static void Reflect(TypeBuilder<FakeGhost>& t) { t.Plays<GhostHearingRole>(); }
  // Appends instead of overwriting, so a test can check how many calls came as well as where they
  // pointed.
  void SetFollowPosition(const Vec3& p) override { heard.push_back(p); }
  std::vector<Vec3> heard;
};

// The box is 0.2 thick and centred at y = -0.1, so its top face lies at y = 0. Heights in the
// tests can be read as heights above the floor.
constexpr const char* kFloor =
    R"({"name": "Floor", "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "size": [30, 0.2, 30]}]})";
constexpr const char* kGhost =
    R"({"name": "Ghost", "tag": "Ghost", "position": [0, 0, -8], "components": [{"type": "FakeGhost"}]})";

// Builds the JSON for a torch starting just above the floor top. The name is pasted in unescaped,
// so it must hold no quotes or backslashes; std::to_string writes 0.6f as 0.600000, which is a
// valid JSON number.
std::string TorchAt(const std::string& name, float x, float z) {
  return R"({"name": ")" + name + R"(", "template": "torch", "position": [)" + std::to_string(x) +
         ", 0.04, " + std::to_string(z) + "]}";
}

// A held item becomes a child of this object, so its path is this one plus "/" and the item's
// name.
const char* kSlot = "/Player/Body/Shoulder/Arm/Slot";

// FakeGhost is registered in the constructor, before a test can call Load, because kGhost refers
// to the type by name. The accessors look their component up by path on each call, so they need a
// loaded scene.
struct ItemsWorld : InteractionWorld {
  ItemsWorld() { engine().types().Register<FakeGhost>(); }
  Hand* hand() { return Get<Hand>("/Player/Body/Shoulder/Arm"); }
  Inventory* inventory() {
    return Get<Inventory>("/Player/Body/Head/Eyes/Camera/InventoryMenu/Inventory");
  }
};

TEST(Hand, TakesAnItemIntoTheSlotOverHalfASecond) {
  ItemsWorld w;
  ASSERT_TRUE(w.Load({kFloor, TorchAt("Torch", 0.6f, 0.8f)}));
  w.Seconds(0.5f);  // settle on the floor
  auto* torch = w.Get<objItemHands>("/Torch");
  auto* interactable = w.Get<Interactable>("/Torch");
  // Calls the action directly, without focus or a key press. Ownership, parent and physics state
  // change within this call; just the movement into the hand takes time, which is why the next
  // checks run before time advances.
  interactable->Action();
  EXPECT_EQ(w.hand()->item(), torch);
  EXPECT_EQ(torch->gameObject().parent(), w.Find(kSlot));
  EXPECT_TRUE(torch->Rigidbody_->isKinematic());
  EXPECT_TRUE(torch->GetComponent<Collider>()->isTrigger());
  EXPECT_FALSE(interactable->Icon_);
  EXPECT_TRUE(torch->IsBusy());
  // The two waits bracket the half second: at 0.4 s the item is still moving, at 0.4 + 0.15 = 0.55
  // s it has arrived.
  w.Seconds(0.4f);
  EXPECT_TRUE(torch->IsBusy());
  w.Seconds(0.15f);
  EXPECT_FALSE(torch->IsBusy());
  // Compared in local space because the torch is now a child of the slot; its world position would
  // also depend on where the player stands and looks.
  EXPECT_NEAR(glm::length(torch->transform().localPosition() - torch->HandPosition_), 0, 1e-4);
  EXPECT_TRUE(w.hand()->CheckForItemName("Torch"));
  // The name match is case-sensitive.
  EXPECT_FALSE(w.hand()->CheckForItemName("torch"));
  EXPECT_TRUE(w.hand()->CheckForGun());  // any held item counts
  EXPECT_EQ(w.hand()->GetItemIconNumber(), 2);
}

TEST(Hand, TakingASecondItemThrowsTheFirstDownSilently) {
  ItemsWorld w;
  ASSERT_TRUE(w.Load({kFloor, TorchAt("Torch", 0.6f, 0.8f), TorchAt("Torch2", -0.6f, 0.8f)}));
  w.Get<Interactable>("/Torch")->Action();
  w.Seconds(2.0f);  // the pickup sound has ended
  // Kept in a variable because hand()->item() changes to the second torch as soon as that one is
  // taken.
  objItemHands* held = w.hand()->item();
  ASSERT_NE(held, nullptr);
  // Without this precondition, the silence check after the swap could fail on the tail of the
  // pickup sound.
  ASSERT_FALSE(held->GetComponent<AudioSource>()->isPlaying());
  auto* second = w.Get<objItemHands>("/Torch2");
  w.Get<Interactable>("/Torch2")->Action();
  EXPECT_EQ(w.hand()->item(), second);
  // The old one is back in the scene root, under physics, and made no sound.
  EXPECT_EQ(held->gameObject().parent(), nullptr);
  // Taking the item made it a kinematic trigger; throwing it down must undo both, or it would
  // neither fall nor rest on the floor.
  EXPECT_FALSE(held->Rigidbody_->isKinematic());
  EXPECT_FALSE(held->GetComponent<Collider>()->isTrigger());
  EXPECT_FALSE(held->GetComponent<AudioSource>()->isPlaying());
  w.Seconds(1.5f);
  EXPECT_LT(held->transform().position().y, 0.2f);
  // The lookup by root path works again because the torch has left the slot, and its icon,
  // switched off while it was carried, is back.
  EXPECT_TRUE(w.Get<Interactable>("/Torch")->Icon_);
}

TEST(Hand, DroppingWithNothingInFocusThrowsItForwardWithASpinAndTheGhostHearsTheLanding) {
  ItemsWorld w;
  ASSERT_TRUE(w.Load({kFloor, kGhost, TorchAt("Torch", 0.6f, 0.8f)}));
  auto* torch = w.Get<objItemHands>("/Torch");
  w.Get<Interactable>("/Torch")->Action();
  // Outlasts the half-second pickup, so the start position recorded next is the resting place in
  // the hand and not a point on the way there.
  w.Seconds(0.6f);
  ASSERT_EQ(w.hand()->item(), torch);
  const Vec3 start = torch->transform().position();
  // The same key acts on an object in focus, so the press means "drop" here because nothing is in
  // focus.
  ASSERT_EQ(w.focus(), nullptr);
  w.Press(KeyCode::E);
  EXPECT_EQ(w.hand()->item(), nullptr);
  EXPECT_GT(torch->Rigidbody_->velocity().z, 0.2f);  // along the view (+z)
  EXPECT_GT(glm::length(torch->Rigidbody_->angularVelocity()), 0.1f);
  EXPECT_TRUE(torch->GetComponent<AudioSource>()->isPlaying());  // the drop sound
  auto* ghost = w.Get<FakeGhost>("/Ghost");
  EXPECT_TRUE(ghost->heard.empty());  // still in the air
  w.Seconds(2.0f);
  // Exactly one call within two seconds: further contacts while the torch bounces or rolls must
  // not call the ghost again.
  ASSERT_EQ(ghost->heard.size(), 1u);
  const Vec3 rest = torch->transform().position();
  EXPECT_GT(rest.z, start.z);
  EXPECT_LT(rest.y, 0.15f);
  // Called from where it came down, not from the hand.
  EXPECT_LT(glm::length(ghost->heard[0] - rest), 0.35f);
  // The two distances work together: the heard point must be near the resting place, with 0.35 of
  // slack for rolling on after contact, and clearly away from the hand.
  EXPECT_GT(glm::length(ghost->heard[0] - start), 0.8f);
  EXPECT_TRUE(torch->Interactable_->Icon_);
}

TEST(Hand, ADropWithNoFloorBelowIsRefused) {
  ItemsWorld w;
  ASSERT_TRUE(w.Load({TorchAt("Torch", 0.6f, 0.8f)}));
  auto* torch = w.Get<objItemHands>("/Torch");
  w.Get<Interactable>("/Torch")->Action();
  // No floor is loaded, so the drop has nowhere to land and returns false. A refused drop must
  // leave everything as it was: the item stays in the hand and stays kinematic.
  EXPECT_FALSE(w.hand()->DropItem(true));
  EXPECT_EQ(w.hand()->item(), torch);
  EXPECT_TRUE(torch->Rigidbody_->isKinematic());
}

TEST(Hand, AnItemLandingInAnOpenDrawerRidesWithIt) {
  ItemsWorld w;
  // A cabinet whose first child (a tray tagged "Interactable") slides 0.4 along -z.
  const std::string cabinet = R"({"name": "Cabinet", "position": [2, 0, 3], "components": [
      {"type": "BoxCollider", "center": [0, 1.5, 0], "size": [0.2, 0.2, 0.2]},
      {"type": "Interactable"}, {"type": "objDrawer", "_State": true, "_OpenDistance": 0.4}],
    "children": [{"name": "Tray", "tag": "Interactable", "components": [
      {"type": "BoxCollider", "center": [0, 0.5, 0], "size": [0.8, 0.05, 0.8]}]}]})";
  // The tray starts open, so its centre is at z = 3 - 0.4 = 2.6, right under the torch. Its top is
  // at y = 0.5 + 0.025 = 0.525, so the torch falls a little under 0.3 onto it.
  ASSERT_TRUE(w.Load(
      {kFloor, cabinet, R"({"name": "Torch", "template": "torch", "position": [2, 0.8, 2.6]})"}));
  w.Seconds(1.0f);
  // The path itself is the check: it resolves once landing has made the torch a child of the tray.
  auto* torch = w.Get<objItemHands>("/Cabinet/Tray/Torch");
  ASSERT_NE(torch, nullptr) << "the item did not become a child of the drawer";
  EXPECT_TRUE(torch->OnPlatform);
  const Vec3 before = torch->transform().position();
  w.Get<objDrawer>("/Cabinet")->Action();  // close
  w.Seconds(1.5f);
  const Vec3 after = torch->transform().position();
  // Closing undoes the slide along -z, so the torch must move about +0.4 in z and hardly at all in
  // x.
  EXPECT_NEAR(after.z - before.z, 0.4f, 0.06f);
  EXPECT_NEAR(after.x, before.x, 0.05f);
}

// The game's cabinet at (0, 0, 2), its drawer open (slid 0.4 towards the player, -z).
std::string OpenCabinet(const std::string& tmpl = "drawer_cabinet", const std::string& z = "2") {
  // The "set" block overrides the template's own drawer state, so the cabinet loads already open.
  // The z position is passed as text and pasted in as it stands.
  return R"({"name": "Cabinet", "template": ")" + tmpl + R"(", "position": [0, 0, )" + z +
         R"(], "set": {"objDrawer": {"_State": true}}})";
}

TEST(CabinetDrawer, AnItemDroppedInTheOpenDrawerStaysInWhenItCloses) {
  ItemsWorld w;
  ASSERT_TRUE(w.Load({kFloor, OpenCabinet(),
                      R"({"name": "Torch", "template": "torch", "position": [0, 0.9, 1.58]})"}));
  w.Seconds(1.0f);
  GameObject* torch = w.Find("/Cabinet/Drawer/Torch");
  ASSERT_NE(torch, nullptr) << "the torch did not land in the drawer";
  const Vec3 before = torch->transform().position();
  w.Get<objDrawer>("/Cabinet")->Action();  // close
  w.Seconds(2.0f);
  // Looks the path up again after closing and compares the pointer, so a torch that was knocked
  // out and reparented fails here before its position is compared.
  ASSERT_EQ(w.Find("/Cabinet/Drawer/Torch"), torch) << "the torch left the drawer";
  const Vec3 after = torch->transform().position();
  EXPECT_NEAR(after.z - before.z, 0.4f, 0.06f) << "it went in with the drawer";
  EXPECT_NEAR(after.y, before.y, 0.03f) << "it was not scraped off";
}

// The key in the storeroom's open drawer is in focus wherever the view meets it, and one press
// takes it without shutting the drawer.
TEST(CabinetDrawer, TheItemInsideComesIntoFocusBeforeItsDrawer) {
  ItemsWorld w;
  ASSERT_TRUE(w.Load({kFloor, OpenCabinet("level1/storage_cabinet", "1.6")}));
  w.Seconds(1.0f);
  GameObject* key = w.Find("/Cabinet/Drawer/Key_Office");
  ASSERT_NE(key, nullptr);
  // The key comes with the cabinet template, so its position is read after a second of settling
  // and the aims are taken relative to it.
  const Vec3 k = key->transform().position();
  Transform& cam = w.Find("/Player/Body/Head/Eyes/Camera")->transform();
  // Offsets are in world axes from the key's position: -z is towards the player, -y is down. The
  // low aims point below the key's centre, where the drawer is close to the line of sight.
  struct Aim {
    const char* name;
    Vec3 offset;
  } aims[] = {{"centre", Vec3(0)},
              {"front, low", Vec3(0, -0.012f, -0.024f)},
              {"left end, low", Vec3(-0.06f, -0.012f, -0.02f)},
              {"right end", Vec3(0.06f, 0, 0)}};
  for (const Aim& a : aims) {
    SCOPED_TRACE(a.name);
    cam.LookAt(k + a.offset);
    // Gives the focus time to follow the new view direction before it is read.
    w.Frames(2);
    EXPECT_EQ(w.focus(), key);
  }
  // The loop ended on the right-end aim, so the view is put back on the low front one before the
  // press.
  cam.LookAt(k + Vec3(0, -0.012f, -0.024f));
  w.Frames(2);
  w.Press(KeyCode::E);
  w.Seconds(1.0f);
  EXPECT_TRUE(w.inventory()->CheckForItemName("Key_Office")) << "one press takes the key";
  EXPECT_TRUE(w.Get<objDrawer>("/Cabinet")->State_) << "and leaves the drawer open";
}

// Unlocking with an item from the belt or the hand; the item is used up or kept.
TEST(ItemUnlock, ByBeltOrHandItemUsedUpOrKept) {
  // One case per row. A counter of 0 means unlimited uses and a positive one counts down, so 3
  // becomes 2 and an item at 1 is destroyed by its use. useUp overrides the counter: even an
  // unlimited item is destroyed. counterAfter is compared just for items that remain, so its value
  // has no effect in the other rows.
  struct Row {
    const char* label;
    bool hand;    // the item is carried in the hand, else kept on the belt
    int counter;  // _useableCounter of the item
    bool useUp;   // the lock's _UseUpItem
    bool itemRemains;
    int counterAfter;
    // Set by the last row alone. "Tool" is a prefix of "Tool_Exit", so a prefix match would
    // wrongly open the lock; the key must stay, with its counter still at 1 despite useUp.
    const char* lockWants = "Tool";  // the lock's itemName; the item is named "Tool"
  } rows[] = {
      {"belt, used up", false, 1, true, false, 1},
      {"belt, one use", false, 1, false, false, 1},
      {"belt, unlimited", false, 0, false, true, 0},
      {"belt, three uses", false, 3, false, true, 2},
      {"belt, unlimited but the lock uses it up", false, 0, true, false, 0},
      {"hand, unlimited (kept)", true, 0, false, true, 0},
      {"hand, one use", true, 1, false, false, 1},
      {"hand, used up", true, 0, true, false, 0},
      {"hand, three uses", true, 3, false, true, 2},
      {"belt, a key whose name only starts like the lock's", false, 1, true, true, 1, "Tool_Exit"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.label);
    // A fresh world per row, so that no item or opened lock carries over into the next case.
    ItemsWorld w;
    const std::string counter = std::to_string(r.counter);
    // The counter belongs to a different component in the two cases: objItemHands on the torch,
    // objItemInventory on the key.
    const std::string item =
        r.hand ? R"({"name": "Tool", "template": "torch", "position": [0.6, 0.04, 0.8],
                     "set": {"objItemHands": {"_useableCounter": )" +
                     counter + "}}}"
               : R"({"name": "Tool", "template": "key", "position": [0.6, 0.5, 0.8],
                     "set": {"objItemInventory": {"_useableCounter": )" +
                     counter + "}}}";
    const bool opens = std::string(r.lockWants) == "Tool";
    // Starts with a comma because it is appended after an existing entry in a component list.
    const std::string lock = R"(, {"type": "Interactable", "itemName": ")" +
                             std::string(r.lockWants) + R"(", "_UseUpItem": )" +
                             std::string(r.useUp ? "true" : "false") + "}";
    ASSERT_TRUE(w.Load({kFloor, item, BoxAt("Lock", 1.2f, "Interactable", lock)}));
    w.Get<Interactable>("/Tool")->Action();
    w.Seconds(0.6f);
    auto* theLock = w.Get<Interactable>("/Lock");
    EXPECT_TRUE(theLock->locked);
    theLock->Action();
    EXPECT_EQ(theLock->locked, !opens);
    // The item is looked for after a wait, so its removal need not happen in the same frame as the
    // unlocking.
    w.Seconds(2.5f);
    GameObject* tool = nullptr;
    if (r.hand) {
      tool = w.Find(std::string(kSlot) + "/Tool");
      EXPECT_EQ(w.hand()->CheckForItemName("Tool"), r.itemRemains);
    } else {
      tool = w.Find("/Player/Body/Head/Eyes/Camera/InventoryMenu/Inventory/Tool");
      EXPECT_EQ(w.inventory()->CheckForItemName("Tool"), r.itemRemains);
    }
    EXPECT_EQ(tool != nullptr, r.itemRemains);
    // Together with the lookup in the slot or the inventory, this tells a destroyed item from one
    // put back into the scene root.
    EXPECT_EQ(w.Find("/Tool") != nullptr, false) << "a used item is destroyed, not left behind";
    if (tool) {
      const int left = r.hand ? tool->GetComponent<objItemHands>()->useableCounter_
                              : tool->GetComponent<objItemInventory>()->useableCounter_;
      EXPECT_EQ(left, r.counterAfter);
    }
  }
}

// The interaction controller presents the held item while its lock is in focus.
TEST(ItemUnlock, TheHeldItemIsPresentedWhileItsLockIsInFocus) {
  ItemsWorld w;
  ASSERT_TRUE(w.Load({kFloor, TorchAt("Tool", 0.6f, 0.8f),
                      R"({"name": "Shelf", "position": [0, 1.7, 5], "components": [
                           {"type": "BoxCollider", "size": [0.2, 0.2, 0.2]}]})"}));
  w.Get<Interactable>("/Tool")->Action();
  w.Seconds(0.6f);
  auto* tool = w.Get<objItemHands>(std::string(kSlot) + "/Tool");
  ASSERT_NE(tool, nullptr);
  // Called directly, so the presenting movement is tested without having to aim at a lock.
  tool->Grab();
  w.Seconds(0.6f);
  // The presented pose is the resting pose in the hand, moved 0.1 forward along the slot's z and
  // then by the item's own grab offset.
  const Vec3 presented = tool->HandPosition_ + Vec3(0, 0, 0.1f) + tool->GrabPosition_;
  EXPECT_NEAR(glm::length(tool->transform().localPosition() - presented), 0, 1e-4);
  tool->ExitGrab();
  w.Seconds(0.8f);  // waits 0.9 s before it turns back
  EXPECT_NEAR(glm::length(tool->transform().localPosition() - presented), 0, 1e-4);
  // 0.8 + 0.7 = 1.5 s after the release, which leaves 0.6 s after the 0.9 s wait for the way back
  // to the resting pose.
  w.Seconds(0.7f);
  EXPECT_NEAR(glm::length(tool->transform().localPosition() - tool->HandPosition_), 0, 1e-4);
}

}  // namespace
}  // namespace hush::test
